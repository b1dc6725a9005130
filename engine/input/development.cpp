/*
 * Keeps one process-wide flag, initially set from FLICKBEAT_DEVELOPMENT, until a setter replaces
 * it.
 */
#include "engine/input/development.h"

namespace engine {

namespace {
bool development = FLICKBEAT_DEVELOPMENT != 0;
}

bool developmentBuild() {
  return development;
}

void setDevelopmentBuild(bool value) {
  development = value;
}

}  // namespace engine
