/*
 * Keeps one process-wide tally that the render_detail functions adjust by signed amounts;
 * graphicsMemory() returns a reference to it, so a held reference sees later changes.
 */
#include "engine/render/graphics_memory.h"

namespace engine {
namespace {
GraphicsMemory memory;
}  // namespace

const GraphicsMemory& graphicsMemory() {
  return memory;
}

namespace render_detail {
void countTextures(int count, std::int64_t bytes) {
  memory.textures += count;
  memory.textureBytes += bytes;
}

void countTargetBytes(std::int64_t bytes) {
  memory.targetBytes += bytes;
}

void forgetGraphicsMemory() {
  memory = {};
}
}  // namespace render_detail

}  // namespace engine
