// The development flag: aids that only a development build offers (the synthesiser's key
// help, trace recording, debug toggles) ask developmentBuild() before they appear.
#pragma once

namespace engine {

/// True in development builds (CMake option FLICKBEAT_DEVELOPMENT, on unless the build type
/// is Release or MinSizeRel), unless overridden.
bool developmentBuild();
/// Overrides the flag for the rest of the run (tests of both kinds of build use it).
void setDevelopmentBuild(bool development);

}  // namespace engine
