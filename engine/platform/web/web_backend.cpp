/*
 * Connects the page's canvas, input events and history to the engine's frame. Html5 callbacks turn
 * browser events into engine events and queue them on the backend; pollInput hands the queues to
 * the game and empties them. Backs are counted on the JavaScript side in Module.fbBack, become
 * Escape presses in pollInput, and are answered by settleBack after the frame, which restores the
 * guard entry or leaves the page. The size and pixel ratio taken by followWindowSize are shared by
 * the renderer and by toScreen, so pointer positions match the canvas as last measured.
 */
#include "engine/platform/web/web_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <cmath>
#include <cstring>

#include "engine/core/input.h"

namespace engine {
namespace {

double seconds() {
  return emscripten_get_now() / 1000.0;
}

// Matches the physical key code, not the typed letter, so the W, A, S and D positions stay the
// same on other keyboard layouts. Unlisted codes become OTHER, which onKeyEvent leaves to the
// browser.
Key keyFromCode(const char* code) {
  static const struct {
    const char* code;
    Key key;
  } table[] = {{"ArrowLeft", Key::LEFT}, {"ArrowRight", Key::RIGHT},
               {"ArrowUp", Key::UP},     {"ArrowDown", Key::DOWN},
               {"Space", Key::SPACE},    {"Enter", Key::ENTER},
               {"Escape", Key::ESCAPE},  {"Backspace", Key::BACKSPACE},
               {"F11", Key::F11},        {"KeyW", Key::W},
               {"KeyA", Key::A},         {"KeyS", Key::S},
               {"KeyD", Key::D}};
  for (const auto& entry : table) {
    if (std::strcmp(code, entry.code) == 0)
      return entry.key;
  }
  return Key::OTHER;
}

// The browser's back. The page's own history entry becomes the base and, from the player's
// first gesture on (Chrome's back button skips entries a page pushed before any gesture), a
// guard entry sits above it: a back lands on the base, which counts one press for the game.
// clang-format off
EM_JS(void, fb_back_install, (), {
  var mark = function(kind) { return {flickbeatBack: kind}; };
  history.replaceState(mark("base"), "");
  Module.fbBack = {presses: 0, left: false};
  var gestures = ["pointerdown", "touchend", "keydown"];
  var onGesture = function() {
    // A gesture that has not yet activated the page leaves the listeners in place, so a later one
    // tries again. Browsers without userActivation pass at the first gesture.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    gestures.forEach(function(type) { window.removeEventListener(type, onGesture, true); });
    // Once the page is leaving, a guard would add an entry on top of the one being left.
    if (!Module.fbBack.left) history.pushState(mark("guard"), "");
  };
  gestures.forEach(function(type) { window.addEventListener(type, onGesture, true); });
  window.addEventListener("popstate", function(e) {
    // Going forward onto the guard also fires popstate, but its state is "guard", so it is not
    // counted as a back.
    if (e.state && e.state.flickbeatBack === "base") Module.fbBack.presses++;
  });
  // Shown again from the back-forward cache after leaving: the game had quit, so start afresh.
  window.addEventListener("pageshow", function(e) {
    if (e.persisted && Module.fbBack.left) window.location.reload();
  });
});

// Reads and resets the count together, so each back is delivered once; two backs between frames
// return 2.
EM_JS(int, fb_back_take_presses, (), {
  var n = Module.fbBack.presses;
  Module.fbBack.presses = 0;
  return n;
});

EM_JS(void, fb_back_guard, (), {
  if (!(history.state && history.state.flickbeatBack === "guard")) {
    // Pushed just when the current entry is not the guard, so repeated calls do not pile up
    // entries that the player would have to back through.
    history.pushState({flickbeatBack: "guard"}, "");
  }
});

// From the guard, two steps skip both the guard and the base; from the base, where a back has just
// landed, one step is enough. The flag is set first, because the gesture and pageshow listeners
// read it.
EM_JS(void, fb_back_leave, (), {
  Module.fbBack.left = true;
  history.go(history.state && history.state.flickbeatBack === "guard" ? -2 : -1);
});
// clang-format on

EM_BOOL onTouchEvent(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* backend = static_cast<WebBackend*>(user);
  const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::BEGAN
                           : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::MOVED
                           : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::ENDED
                                                                : TouchPhase::CANCELED;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that are down but did not take part in this event. Without this
    // test, lifting one finger would report ENDED for the others too.
    if (!t.isChanged)
      continue;
    backend->onTouch({static_cast<int>(t.identifier), backend->toScreen(t.targetX, t.targetY),
                      phase, seconds()});
  }
  return EM_TRUE;  // no emulated mouse events on top
}

EM_BOOL onMouseEvent(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* backend = static_cast<WebBackend*>(user);
  MouseEvent m;
  m.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? MouseEvent::Kind::DOWN
           : type == EMSCRIPTEN_EVENT_MOUSEUP ? MouseEvent::Kind::UP
                                              : MouseEvent::Kind::MOVE;
  // Any button other than 1 and 2 becomes LEFT, and so does a plain move, which carries button 0.
  m.button = e->button == 2   ? MouseButton::RIGHT
             : e->button == 1 ? MouseButton::MIDDLE
                              : MouseButton::LEFT;
  m.position = backend->toScreen(e->targetX, e->targetY);
  m.time = seconds();
  backend->onMouse(m);
  return EM_FALSE;
}

EM_BOOL onKeyEvent(int type, const EmscriptenKeyboardEvent* e, void* user) {
  const Key key = keyFromCode(e->code);
  static_cast<WebBackend*>(user)->onKey(
      {key, type == EMSCRIPTEN_EVENT_KEYDOWN, static_cast<bool>(e->repeat), seconds()});
  // Keep arrows and space from scrolling the page; let every other key reach the browser.
  return key != Key::OTHER && key != Key::F11;
}

EM_BOOL onMotionEvent(int, const EmscriptenDeviceMotionEvent* e, void* user) {
  static_cast<WebBackend*>(user)->onMotion(
      {e->accelerationX, e->accelerationY, e->accelerationZ, e->accelerationIncludingGravityX,
       e->accelerationIncludingGravityY, e->accelerationIncludingGravityZ});
  return EM_FALSE;
}

EM_BOOL onVisibilityEvent(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<WebBackend*>(user)->onVisibility(e->hidden);
  return EM_FALSE;
}

}  // namespace

// The callbacks keep this object's address, so it must stay in place until the destructor removes
// them. The canvas selector is kept as a pointer, not copied, and is read again on each size
// check, so its text must live as long as the backend.
WebBackend::WebBackend(const char* canvasSelector) : canvas_(canvasSelector) {
  emscripten_set_touchstart_callback(canvas_, this, EM_TRUE, onTouchEvent);
  emscripten_set_touchmove_callback(canvas_, this, EM_TRUE, onTouchEvent);
  emscripten_set_touchend_callback(canvas_, this, EM_TRUE, onTouchEvent);
  emscripten_set_touchcancel_callback(canvas_, this, EM_TRUE, onTouchEvent);
  emscripten_set_mousedown_callback(canvas_, this, EM_TRUE, onMouseEvent);
  emscripten_set_mouseup_callback(canvas_, this, EM_TRUE, onMouseEvent);
  emscripten_set_mousemove_callback(canvas_, this, EM_TRUE, onMouseEvent);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKeyEvent);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKeyEvent);
  emscripten_set_devicemotion_callback(this, EM_TRUE, onMotionEvent);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibilityEvent);
  fb_back_install();
  // Must come before the renderer is created, which takes width_ and height_; they are 0 until
  // this call.
  followWindowSize();

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;  // WebGL2: the renderer's `#version 300 es` shaders
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(canvas_, &attributes);
  // If either step fails, renderer_ stays null: hasGraphics() returns false, and attach and
  // followWindowSize skip the renderer while input goes on working.
  if (context > 0 && emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS) {
    renderer_ = Renderer::create(
        reinterpret_cast<gl::ProcLoader>(&emscripten_webgl_get_proc_address), width_, height_);
  }
}

void WebBackend::attach(App& app) {
  if (renderer_)
    renderer_->attach(app);
}

WebBackend::~WebBackend() {
  // Removes every listener registered through emscripten's html5 API, including those that other
  // code in the module may have added.
  emscripten_html5_remove_all_event_listeners();
}

double WebBackend::beginFrame() {
  followWindowSize();
  return seconds();
}

double WebBackend::now() const {
  return seconds();
}

void WebBackend::followWindowSize() {
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size(canvas_, &cssWidth, &cssHeight);
  pixelRatio_ = emscripten_get_device_pixel_ratio();
  // Rounded, not cut off: 411.42 CSS pixels at a ratio of 2.625 make 1079.98, which becomes 1080
  // and not 1079.
  const int w = static_cast<int>(std::lround(cssWidth * pixelRatio_));
  const int h = static_cast<int>(std::lround(cssHeight * pixelRatio_));
  // Setting a canvas's size clears it and its drawing buffer, even to the same value, so it is
  // done on a change alone.
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(canvas_, w, h);
    if (renderer_)
      renderer_->setDrawableSize(w, h);
  }
}

Vec2 WebBackend::toScreen(double cssX, double cssY) const {
  // CSS y runs down from the top, so it is taken from the height: with height 1200 and ratio 2,
  // cssY 100 becomes 1200 - 200 = 1000.
  return {static_cast<float>(cssX * pixelRatio_), static_cast<float>(height_ - cssY * pixelRatio_)};
}

void WebBackend::onMotion(const DeviceMotionReading& reading) {
  const auto converted = motion_.convert(reading);
  if (!converted)
    return;
  // Reached by readings with values alone, so the empty event some browsers send does not make a
  // desktop look like a phone.
  motionSeen_ = true;
  samples_.push_back({converted->withGravity, seconds()});
  if (converted->gravity) {
    // A later event without acceleration leaves the last gravity and the gyroscope flag as they
    // were.
    gravity_ = *converted->gravity;
    hasGyroscope_ = true;
  }
}

void WebBackend::pollInput(Input& input) {
  for (const Touch& t : touches_)
    input.addTouch(t);
  for (const MouseEvent& m : mouse_)
    input.addMouse(m);
  for (const KeyEvent& k : keys_)
    input.addKey(k);
  // The browser's back is the game's back, which the game reads as an Escape press.
  const double t = seconds();
  // Each back becomes a press and a release with the same time, so Escape is not left held down.
  // backPending_ tells settleBack that the guard entry was used up.
  for (int n = fb_back_take_presses(); n > 0; --n) {
    input.addKey({Key::ESCAPE, true, false, t});
    input.addKey({Key::ESCAPE, false, false, t});
    backPending_ = true;
  }
  for (const AccelerationEvent& a : samples_)
    input.queueAcceleration(a);
  // Set on each poll, even without new samples; before the first gyroscope reading it passes (0,
  // -1, 0) and false.
  input.setGravity(gravity_, hasGyroscope_);
  touches_.clear();
  mouse_.clear();
  keys_.clear();
  samples_.clear();
}

// Quitting wins over a back in the same frame: the page leaves and no guard is pushed. leftPage_
// keeps later frames, which may still run while the browser navigates, from going back again.
void WebBackend::settleBack(bool quitting) {
  if (quitting && !leftPage_) {
    leftPage_ = true;
    fb_back_leave();
  } else if (!quitting && backPending_) {
    fb_back_guard();
  }
  backPending_ = false;
}

// Holds the latest change alone: hidden and shown again between two calls gives false, and the
// call after that gives nothing.
std::optional<bool> WebBackend::takePauseChange() {
  auto change = pauseChange_;
  pauseChange_.reset();
  return change;
}

}  // namespace engine
