// The browser backend: the frame on the browser's animation callback, touches, mouse, keys and
// devicemotion through emscripten's html5 callbacks, focus from the page's visibility, and the
// browser's back (button or gesture) as an Escape press, the game's "back".
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/input_events.h"
#include "engine/platform/web/motion_converter.h"
#include "engine/render/renderer.h"

namespace engine {

class App;

class WebBackend final : public Backend {
 public:
  /// Listens on the page's canvas (a CSS selector, "#canvas") and draws on it with WebGL2.
  explicit WebBackend(const char* canvasSelector = "#canvas");
  ~WebBackend() override;

  std::string_view name() const override { return "web"; }
  double beginFrame() override;
  double now() const override;
  void pollInput(Input& input) override;
  std::optional<bool> takePauseChange() override;

  /// Canvas size in device pixels, following the window and devicePixelRatio.
  int canvasWidth() const { return width_; }
  int canvasHeight() const { return height_; }
  double devicePixelRatio() const { return pixelRatio_; }
  const MotionConverter& motion() const { return motion_; }
  /// True once the device has sent a motion sample with values (a phone; not a desktop).
  bool hasMotionSensor() const { return motionSeen_; }
  /// False when the browser could not give a WebGL2 context (the page says so to the player).
  bool hasGraphics() const { return renderer_ != nullptr; }
  /// Lets the renderer draw at the App's render stage (nothing without graphics).
  void attach(App& app);

  // Called by the html5 callbacks.
  void onTouch(const Touch& touch) { touches_.push_back(touch); }
  void onMouse(const MouseEvent& mouse) { mouse_.push_back(mouse); }
  void onKey(const KeyEvent& key) { keys_.push_back(key); }
  void onMotion(const DeviceMotionReading& reading);
  void onVisibility(bool hidden) { pauseChange_ = hidden; }

  /// After each frame, with the App's quitting(): a browser back that the game handled puts the
  /// page's guard entry back, so the next back reaches the game too; once the game quits, the
  /// page goes back out of itself (a page cannot close itself), once. runWebApp calls it.
  void settleBack(bool quitting);
  /// Converts CSS pixels relative to the canvas into engine screen pixels (y up).
  Vec2 toScreen(double cssX, double cssY) const;

 private:
  void followWindowSize();

  const char* canvas_;
  std::vector<Touch> touches_;
  std::vector<MouseEvent> mouse_;
  std::vector<KeyEvent> keys_;
  std::vector<AccelerationEvent> samples_;
  MotionConverter motion_;
  Vec3 gravity_{0, -1, 0};
  bool hasGyroscope_ = false;
  bool motionSeen_ = false;
  std::optional<bool> pauseChange_;
  bool backPending_ = false;  // a browser back went out with this frame's input
  bool leftPage_ = false;
  int width_ = 0;
  int height_ = 0;
  double pixelRatio_ = 1;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
