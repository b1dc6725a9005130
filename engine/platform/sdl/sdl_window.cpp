/*
 * Brings up SDL video, a window, an OpenGL ES context and the renderer, in that order, since each
 * step needs the one before. SdlWindow::open() runs the chain and gives up at the first failure,
 * and the destructor takes it down in reverse. The settings come from the caller, or from
 * windowSettingsFromEnvironment(), which lets one variable replace the default size. After a
 * resize, updateDrawableSize() has to run so that the renderer follows the window.
 */
#include "engine/platform/sdl/sdl_window.h"

#include <SDL.h>

#include <charconv>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine {

namespace {

bool initVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO))
    return true;
  // SDL 2.26 falls back silently without a display; choose offscreen openly instead.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
      !std::getenv("WAYLAND_DISPLAY")) {
    log("Desktop: no display found; drawing with SDL's offscreen driver (no window is shown)");
    // The hint is read when the video subsystem starts, so it must be set before the call below.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
    return true;
  // Copied at once, because later SDL calls may overwrite the error text.
  const std::string first = SDL_GetError();
  log("Desktop: the video driver failed (" + first + "); trying SDL's offscreen driver");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
    return true;
  logError(std::string("Desktop: no video driver works: ") + SDL_GetError());
  return false;
}

void* procAddress(const char* name) {
  return SDL_GL_GetProcAddress(name);
}

// A whole number from MIN_WINDOW_SIDE to MAX_WINDOW_SIDE that fills `text`.
std::optional<int> windowSide(std::string_view text) {
  int value = 0;
  // from_chars takes no leading space or '+', and the test of `end` refuses leftovers: "800px"
  // stops at 'p' and is rejected.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < MIN_WINDOW_SIDE ||
      value > MAX_WINDOW_SIDE)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<WindowSize> parseWindowSize(std::string_view text) {
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos)
    return std::nullopt;
  // Splits at the first 'x' only. "1280x800x2" gives "1280" and "800x2", and the second part fails
  // in windowSide().
  const auto width = windowSide(text.substr(0, cross));
  const auto height = windowSide(text.substr(cross + 1));
  if (!width || !height)
    return std::nullopt;
  return WindowSize{*width, *height};
}

WindowSettings windowSettingsFromEnvironment() {
  WindowSettings settings;
  const char* text = std::getenv("FLICKBEAT_WINDOW_SIZE");
  if (!text || !*text)
    return settings;
  if (const auto size = parseWindowSize(text)) {
    settings.width = size->width;
    settings.height = size->height;
  } else {
    log(std::string("Desktop: FLICKBEAT_WINDOW_SIZE \"") + text +
        "\" is not WIDTHxHEIGHT (1280x800, for example); the window keeps " +
        std::to_string(settings.width) + "x" + std::to_string(settings.height));
  }
  return settings;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings) {
  if (!initVideo())
    return nullptr;
  // SDL applies these attributes when the window and context are created, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (settings.resizable)
    flags |= SDL_WINDOW_RESIZABLE;
  // Owned from here on, so each early return below runs the destructor, which accepts a missing
  // renderer, context or window and still shuts down the video subsystem. The private constructor
  // rules out make_unique.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
  if (!w->window_) {
    logError(std::string("Desktop: cannot open the window: ") + SDL_GetError());
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    logError(std::string("Desktop: cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
    return nullptr;
  }
  // The context must be current before the swap interval is set, which applies to the current
  // context, and before the renderer is created on it.
  SDL_GL_MakeCurrent(w->window_, w->context_);
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  w->renderer_ = Renderer::create(procAddress, w->drawableWidth(), w->drawableHeight());
  if (!w->renderer_)
    return nullptr;
  log("Desktop: " + std::to_string(w->drawableWidth()) + "x" + std::to_string(w->drawableHeight()) +
      " pixels on SDL's " + w->driver() + " driver");
  return w;
}

SdlWindow::~SdlWindow() {
  // The renderer goes first, while its context still exists; then the context goes before its
  // window.
  renderer_.reset();
  if (context_)
    SDL_GL_DeleteContext(context_);
  if (window_)
    SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void SdlWindow::updateDrawableSize() {
  // Needs a renderer, which every window returned by open() has.
  renderer_->setDrawableSize(drawableWidth(), drawableHeight());
}

void SdlWindow::toggleFullscreen() {
  // SDL's desktop fullscreen flag includes the plain fullscreen bit, so either mode counts as
  // full.
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Updates the renderer right away instead of waiting for the size event to be polled.
  updateDrawableSize();
}

void SdlWindow::swap() {
  SDL_GL_SwapWindow(window_);
}

std::string SdlWindow::driver() const {
  // SDL returns null while no video driver is initialized, and a std::string cannot be built from
  // null.
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

}  // namespace engine
