/*
 * Defines the GL function pointers, null at first, and fills each by name through the loader
 * passed to load().
 */
#include "engine/render/gl.h"

#include <string>

#include "engine/core/log.h"

namespace engine::gl {

#define FLICKBEAT_GL_DEFINE(type, name) type name = nullptr;
FLICKBEAT_GL_FUNCTIONS(FLICKBEAT_GL_DEFINE)
#undef FLICKBEAT_GL_DEFINE

bool load(ProcLoader loader) {
  bool ok = true;
// A missing function clears ok but does not stop the run, so a single call logs each absent name
// and not just the first.
#define FLICKBEAT_GL_LOAD(type, name)                                            \
  name = reinterpret_cast<type>(loader(#name));                                  \
  if (!name) {                                                                   \
    logError(std::string("Renderer: the GL function ") + #name + " is missing"); \
    ok = false;                                                                  \
  }
  FLICKBEAT_GL_FUNCTIONS(FLICKBEAT_GL_LOAD)
#undef FLICKBEAT_GL_LOAD
  return ok;
}

}  // namespace engine::gl
