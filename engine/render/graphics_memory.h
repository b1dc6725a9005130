// What the renderer's own allocations hold in graphics memory, in the live context: textures
// (pictures, atlases, glyph pages) at 4 bytes a pixel or 2 when grey, and the cameras' offscreen
// targets with their stencil buffers. The driver's own buffers (the window's) are not ours to
// count. A phone's browser may drop the context when this grows large, so the figure is watched on
// screens.
#pragma once

#include <cstdint>

namespace engine {

struct GraphicsMemory {
  std::int64_t textureBytes = 0;
  int textures = 0;
  std::int64_t targetBytes = 0;

  std::int64_t totalBytes() const { return textureBytes + targetBytes; }
};

/// The live context's figures; all zero when headless.
const GraphicsMemory& graphicsMemory();

namespace render_detail {
/// `count` textures of `bytes` in all made (positive) or freed (negative).
void countTextures(int count, std::int64_t bytes);
void countTargetBytes(std::int64_t bytes);
/// The context ended: what it held is gone with it.
void forgetGraphicsMemory();
}  // namespace render_detail

}  // namespace engine
