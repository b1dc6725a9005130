// What the graphics hardware offers, for the game's device tiers and diagnostics. The renderer
// reads it from its context when it is created; without a renderer (headless) the answer is
// the defaults below, which a test may replace.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The headless defaults are those of the weakest device GL ES 3.0 allows: 2048-pixel
/// textures, no instancing, memory unknown.
struct GraphicsInfo {
  std::string apiName = "none";  ///< short API name: "OpenGL ES 3.2", "WebGL 2.0"
  std::string version;           ///< GL_VERSION in full, e.g. "OpenGL ES 3.2 Mesa 22.3.6"
  std::string device;            ///< GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
  int maxTextureSize = 2048;     ///< pixels per side
  /// Megabytes of graphics memory; 0 when the platform cannot tell, which GL ES and WebGL
  /// never can.
  int graphicsMemoryMB = 0;
  bool multiThreaded = false;  ///< the renderer draws on the main thread only
  bool supportsInstancing = false;
};

/// The live renderer's facts, else the headless ones.
GraphicsInfo graphicsInfo();
/// The facts reported while no renderer exists (tests that need another device set them).
void setHeadlessGraphicsInfo(GraphicsInfo info);

/// The API's short name from a GL_VERSION text: "WebGL 2.0" wherever WebGL is named (browsers
/// wrap it: "OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))"), else "OpenGL ES 3.2" from
/// "OpenGL ES 3.2 Mesa 22.3.6"; any other text as it stands.
std::string graphicsApiName(std::string_view glVersion);

}  // namespace engine
