// SdlWindow: an SDL2 window with an OpenGL ES 3.0 context and the renderer on it. With no
// display it falls back to SDL's offscreen driver (and says so), which draws the same pixels.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/renderer.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
  std::string title = "Flickbeat";
  int width = 540;  ///< window points; portrait 9:16 by default
  int height = 960;
  bool visible = true;
  bool resizable = true;
  bool vsync = true;
};

/// The desktop's window: the defaults above, sized by $FLICKBEAT_WINDOW_SIZE ("1280x800", window
/// points) when it is set, so any size and aspect can be tried; a malformed value is logged and
/// the default size kept.
WindowSettings windowSettingsFromEnvironment();

struct WindowSize {
  int width = 0;
  int height = 0;
};
/// "1280x800" as a size; none unless both are whole numbers from MIN_WINDOW_SIDE to
/// MAX_WINDOW_SIDE.
std::optional<WindowSize> parseWindowSize(std::string_view text);
inline constexpr int MIN_WINDOW_SIDE = 64;
inline constexpr int MAX_WINDOW_SIDE = 16384;

class SdlWindow {
 public:
  /// Opens the window and its context and creates the renderer; nullptr (logged) on failure.
  static std::unique_ptr<SdlWindow> open(const WindowSettings& settings);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  Renderer& renderer() { return *renderer_; }
  SDL_Window* window() const { return window_; }
  /// The drawable in pixels (larger than the window's points on high-DPI screens).
  int drawableWidth() const;
  int drawableHeight() const;
  /// Follows a resize: the renderer draws at the new drawable size.
  void updateDrawableSize();
  void toggleFullscreen();
  /// Shows the drawn frame.
  void swap();
  /// The SDL video driver in use ("x11", "wayland", "offscreen", ...).
  std::string driver() const;

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
