/*
 * Translates SDL's event queue into engine input. pollInput() drains the queue and passes each
 * event to handle(), which sends keys, mouse and touches to Input at once. Quit and focus changes
 * are kept in members instead, until quitRequested() and takePauseChange() are asked for them.
 * Event times and frame times both come from now(), so they share one scale that starts when the
 * backend is constructed.
 */
#include "engine/platform/sdl/sdl_backend.h"

#include <SDL.h>

#include "engine/core/input.h"

namespace engine {

namespace {

Key toKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT:
      return Key::LEFT;
    case SDLK_RIGHT:
      return Key::RIGHT;
    case SDLK_UP:
      return Key::UP;
    case SDLK_DOWN:
      return Key::DOWN;
    case SDLK_SPACE:
      return Key::SPACE;
    case SDLK_RETURN:
      return Key::ENTER;
    case SDLK_ESCAPE:
      return Key::ESCAPE;
    case SDLK_BACKSPACE:
      return Key::BACKSPACE;
    case SDLK_F11:
      return Key::F11;
    case SDLK_w:
      return Key::W;
    case SDLK_a:
      return Key::A;
    case SDLK_s:
      return Key::S;
    case SDLK_d:
      return Key::D;
    default:
      return Key::OTHER;
  }
}

MouseButton toButton(Uint8 button) {
  // Any button other than right and middle, side buttons included, counts as LEFT.
  return button == SDL_BUTTON_RIGHT    ? MouseButton::RIGHT
         : button == SDL_BUTTON_MIDDLE ? MouseButton::MIDDLE
                                       : MouseButton::LEFT;
}

}  // namespace

// `window` must not be null: the other methods dereference it unchecked, and open() tests it
// before coming here.
SdlBackend::SdlBackend(std::unique_ptr<SdlWindow> window)
    : window_(std::move(window)),
      start_(SDL_GetPerformanceCounter()),
      frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

std::unique_ptr<SdlBackend> SdlBackend::open(const WindowSettings& settings) {
  auto window = SdlWindow::open(settings);
  if (!window)
    return nullptr;
  return std::make_unique<SdlBackend>(std::move(window));
}

double SdlBackend::now() const {
  // The counters are subtracted as integers before the conversion, so a large counter value costs
  // no precision.
  return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_;
}

double SdlBackend::beginFrame() {
  return now();
}

std::optional<bool> SdlBackend::takePauseChange() {
  // Clearing the stored value reports a change once. If focus is lost and regained between two
  // calls, only the last state is seen.
  auto change = pauseChange_;
  pauseChange_.reset();
  return change;
}

Vec2 SdlBackend::toPixels(int x, int y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_->window(), &w, &h);
  // A window side of 0 keeps the scale at 1 and avoids a division by zero.
  const float sx = w > 0 ? static_cast<float>(window_->drawableWidth()) / w : 1;
  const float sy = h > 0 ? static_cast<float>(window_->drawableHeight()) / h : 1;
  // SDL measures y downwards from the top, so it is flipped. In a 540x960 window with a 1080x1920
  // drawable, (100, 200) becomes (200, 1920 - 400) = (200, 1520).
  return {x * sx, window_->drawableHeight() - y * sy};
}

void SdlBackend::pollInput(Input& input) {
  // The desktop has no sensor: it reports the upright gravity of a virtual gyroscope.
  input.setGravity({0, -1, 0}, true);
  SDL_Event event;
  while (SDL_PollEvent(&event))
    handle(event, input);
}

void SdlBackend::handle(const SDL_Event& event, Input& input) {
  // This is the time of handling, so an event that waited in SDL's queue is stamped when it is
  // drained.
  const double t = now();
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      // SDL turns the last window's close into SDL_QUIT only while its hint says so; the close
      // itself always means quit.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE)
        quit_ = true;
      else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        pauseChange_ = true;
      else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        pauseChange_ = false;
      else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        window_->updateDrawableSize();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = toKey(event.key.keysym.sym);
      const bool down = event.type == SDL_KEYDOWN;
      // A held key sends repeated downs; without the repeat test, holding F11 would keep switching
      // modes. The key still goes on to Input below.
      if (key == Key::F11 && down && !event.key.repeat)
        window_->toggleFullscreen();
      input.addKey({key, down, event.key.repeat != 0, t});
      break;
    }
    case SDL_MOUSEMOTION:
      // LEFT only fills the field here; it does not mean that a button is held.
      input.addMouse({MouseEvent::Kind::MOVE, MouseButton::LEFT,
                      toPixels(event.motion.x, event.motion.y), 0, t});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      input.addMouse(
          {event.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::Kind::DOWN : MouseEvent::Kind::UP,
           toButton(event.button.button), toPixels(event.button.x, event.button.y), 0, t});
      break;
    case SDL_MOUSEWHEEL:
      // The position is the one Input already holds; the event supplies only the scroll amount.
      input.addMouse({MouseEvent::Kind::WHEEL, MouseButton::LEFT, input.mousePosition(),
                      static_cast<float>(event.wheel.y), t});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::BEGAN
                               : event.type == SDL_FINGERUP ? TouchPhase::ENDED
                                                            : TouchPhase::MOVED;
      // SDL gives finger positions as fractions of the window, so they scale by the drawable
      // directly, without toPixels(). On 1080x1920, (0.25, 0.25) becomes (270, 1440).
      const Vec2 p{event.tfinger.x * window_->drawableWidth(),
                   (1 - event.tfinger.y) * window_->drawableHeight()};
      input.addTouch({static_cast<int>(event.tfinger.fingerId), p, phase, t});
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
