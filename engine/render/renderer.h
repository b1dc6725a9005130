// Renderer: owns the GL state of one context and draws each frame: every active camera in
// depth order (its sprite masks into the stencil, its sorted and batched drawables, its image
// passes), then the overlays (the UI's canvases). The platform creates it once its context is
// current and attaches it to the App; without one (headless) nothing draws.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl.h"
#include "engine/render/graphics_info.h"
#include "engine/render/image.h"

namespace engine {

class App;
class Camera;
class SceneManager;
class PostEffects;
class SpriteMask;
class Drawable;

/// Counters of one pass of a frame: a camera's (its masks, drawables and image passes), or the
/// overlays' (the UI).
struct PassStats {
  std::string name;  ///< the camera's object name, or FrameStats::OVERLAYS
  int drawCalls = 0;
  int sprites = 0;  ///< quads submitted
};

/// Counters of the last frame drawn.
struct FrameStats {
  static constexpr const char* OVERLAYS = "Overlays";
  int drawCalls = 0;
  int sprites = 0;  ///< quads submitted (a text's glyphs and a system's particles count each)
  int cameras = 0;
  /// One per camera in drawing order, then the overlays'.
  std::vector<PassStats> passes;
  /// The first pass of that name (a camera's object name, or OVERLAYS); nullptr when none.
  const PassStats* pass(std::string_view name) const;
};

class Renderer {
 public:
  /// Loads GL through `loader` (the context must be current) and prepares the shared buffers.
  /// nullptr, with one logged line, when the context lacks what the renderer needs.
  static std::unique_ptr<Renderer> create(gl::ProcLoader loader, int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// The live renderer, or nullptr (headless).
  static Renderer* current() { return current_; }

  /// Draws every frame at the App's render stage. Call once; the renderer must outlive the App
  /// or be destroyed after it stops stepping.
  void attach(App& app);
  void setDrawableSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  /// Draws one frame: cameras of the active and persistent scenes, then overlays.
  void renderFrame(SceneManager& scenes);
  /// Registers a pass drawn after the cameras, in registration order; returns an id.
  int addOverlay(std::function<void(Renderer&)> draw);
  void removeOverlay(int id);

  /// Draws a list into the current target with the given projection, sorted by key unless
  /// `keepOrder` (canvases already know their order). Stats count it.
  void draw(const DrawList& list, const Mat4& viewProjection, bool keepOrder = false);
  /// Sets the viewport in pixels of the frame (origin bottom-left) for following draws.
  void setViewport(Rect pixels);

  /// Counters of the last finished frame.
  const FrameStats& stats() const { return lastStats_; }
  const GraphicsInfo& graphicsInfo() const { return info_; }

  /// The frame drawn so far, rows from the top. Only meaningful before present().
  Image readPixels() const;
  /// The next renderFrame() keeps a copy of its pixels for takeCapture().
  void captureNextFrame() { captureRequested_ = true; }
  std::optional<Image> takeCapture();

 private:
  Renderer() = default;
  bool init(gl::ProcLoader loader);
  void readGraphicsInfo();
  void renderCamera(Camera& camera, const std::vector<Drawable*>& drawables);
  void drawMasks(Camera& camera);
  void beginPass(const std::string& name);
  void endPass();
  void applyState(const DrawState& state);
  void uploadAndDraw(const DrawList& list, const std::vector<std::uint32_t>& order);

  static Renderer* current_;
  int context_ = 0;
  int width_ = 0;
  int height_ = 0;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  std::size_t indexCapacity_ = 0;
  unsigned currentProgram_ = 0;
  Mat4 viewProjection_;
  Rect viewport_;
  DrawList scratch_;
  std::vector<SpriteMask*> masks_;
  std::uint8_t maskWriteBit_ = 0;
  std::vector<Vertex> sortedVertices_;
  std::unique_ptr<PostEffects> post_;
  FrameStats stats_;
  FrameStats lastStats_;
  GraphicsInfo info_;
  struct Overlay {
    int id;
    std::function<void(Renderer&)> draw;
  };
  std::vector<Overlay> overlays_;
  int nextOverlayId_ = 1;
  App* app_ = nullptr;
  int stageId_ = 0;
  bool captureRequested_ = false;
  std::optional<Image> capture_;
  friend class PostEffects;
};

}  // namespace engine
