// The desktop backend: SDL2 events become engine input (keys, mouse, touches; origin at the
// bottom-left in drawable pixels; Escape is the game's "back"), focus changes become pauses, F11
// toggles fullscreen, closing the window quits, and present() shows the frame the renderer drew.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/backend.h"
#include "engine/platform/sdl/sdl_window.h"

union SDL_Event;

namespace engine {

class App;

class SdlBackend final : public Backend {
 public:
  /// The backend on an open window (see SdlWindow::open).
  explicit SdlBackend(std::unique_ptr<SdlWindow> window);
  /// Opens a window with `settings`; nullptr (logged) when that fails.
  static std::unique_ptr<SdlBackend> open(
      const WindowSettings& settings = windowSettingsFromEnvironment());

  /// Lets the renderer draw at the App's render stage.
  void attach(App& app) { window_->renderer().attach(app); }
  SdlWindow& window() { return *window_; }
  Renderer& renderer() { return window_->renderer(); }

  std::string_view name() const override { return "desktop"; }
  double beginFrame() override;
  double now() const override;
  void pollInput(Input& input) override;
  void present() override { window_->swap(); }
  std::optional<bool> takePauseChange() override;
  bool quitRequested() const override { return quit_; }

 private:
  void handle(const SDL_Event& event, Input& input);
  Vec2 toPixels(int x, int y) const;

  std::unique_ptr<SdlWindow> window_;
  unsigned long long start_ = 0;
  double frequency_ = 1;
  std::optional<bool> pauseChange_;
  bool quit_ = false;
};

}  // namespace engine
