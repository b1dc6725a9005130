#include "engine/platform/sdl/sdl_window.h"

#include <SDL.h>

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
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
    return true;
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

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings) {
  if (!initVideo())
    return nullptr;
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
  renderer_->setDrawableSize(drawableWidth(), drawableHeight());
}

void SdlWindow::toggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  updateDrawableSize();
}

void SdlWindow::swap() {
  SDL_GL_SwapWindow(window_);
}

std::string SdlWindow::driver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

}  // namespace engine
