// The batching half of the renderer: sort a draw list's items, merge neighbours of one sorting
// layer that share a texture, material and mask state, upload the vertices once and issue one
// call per batch. Per-vertex material values (a sprite renderer's own) do not split a batch.
#include <algorithm>
#include <numeric>

#include "engine/render/renderer.h"

namespace engine {

namespace {

// Larger depth sorts first, so smaller depth is painted over it: with equal layer and order, depth
// 5 comes before 2.
bool sortsBefore(const SortKey& a, const SortKey& b) {
  if (a.layer != b.layer)
    return a.layer < b.layer;
  if (a.order != b.order)
    return a.order < b.order;
  return a.depth > b.depth;
}

void setBlend(BlendMode blend) {
  gl::glEnable(GL_BLEND);
  switch (blend) {
    case BlendMode::ALPHA:
      // Alpha is added at full weight so the target collects coverage: 0.5 over an empty pixel
      // stores 0.5, not 0.25. The colour is stored multiplied by alpha, as toScreen() expects.
      gl::glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::ADDITIVE:
      gl::glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::MULTIPLY:
      gl::glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
      break;
  }
}

}  // namespace

void Renderer::draw(const DrawList& list, const Mat4& viewProjection, bool keepOrder) {
  if (list.items().empty())
    return;
  viewProjection_ = viewProjection;
  std::vector<std::uint32_t> order(list.items().size());
  std::iota(order.begin(), order.end(), 0u);
  if (!keepOrder) {
    const auto& items = list.items();
    // Indices are sorted rather than items, and equal keys keep their order in the list.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return sortsBefore(items[a].key, items[b].key);
    });
  }
  uploadAndDraw(list, order);
}

// Copies the quads in drawing order into one vertex buffer and records runs of equal state as
// batches. An item joins only the batch just before it, so paint order holds: states A, A, B, A on
// one layer give three batches.
void Renderer::uploadAndDraw(const DrawList& list, const std::vector<std::uint32_t>& order) {
  const auto& items = list.items();
  struct Batch {
    DrawState state;
    int layer;
    std::uint32_t firstQuad;
    std::uint32_t quads;
  };
  std::vector<Batch> batches;
  sortedVertices_.clear();
  for (std::uint32_t index : order) {
    const DrawList::Item& item = items[index];
    if (!item.quadCount)
      continue;
    const auto firstQuad = static_cast<std::uint32_t>(sortedVertices_.size() / 4);
    const auto* begin = list.vertices().data() + item.firstVertex;
    sortedVertices_.insert(sortedVertices_.end(), begin, begin + item.quadCount * 4);
    if (!batches.empty() && batches.back().state == item.state &&
        batches.back().layer == item.key.layer)
      batches.back().quads += item.quadCount;
    else
      batches.push_back({item.state, item.key.layer, firstQuad, item.quadCount});
  }
  const std::size_t quads = sortedVertices_.size() / 4;
  if (!quads)
    return;
  gl::glBindVertexArray(vao_);
  gl::glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::glBufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(sortedVertices_.size() * sizeof(Vertex)),
                   sortedVertices_.data(), GL_STREAM_DRAW);
  // A quad's indices depend only on its number, so the buffer is refilled only when it is too
  // small. Doubling keeps that rare: room for 100 quads grows to 200 when 120 are needed.
  if (quads > indexCapacity_) {
    indexCapacity_ = std::max<std::size_t>(quads, indexCapacity_ * 2);
    std::vector<std::uint32_t> indices(indexCapacity_ * 6);
    for (std::size_t q = 0; q < indexCapacity_; ++q) {
      const auto v = static_cast<std::uint32_t>(q * 4);
      // Two triangles share the edge from corner 0 to corner 2; quad 1 gets 4, 5, 6, 4, 6, 7.
      const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
      std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    gl::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl::glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                     indices.data(), GL_STATIC_DRAW);
  }
  // Image passes use other programs and viewProjection_ may be new, so the first batch has to set
  // both again.
  currentProgram_ = 0;
  for (const Batch& batch : batches) {
    applyState(batch.state);
    if (!currentProgram_)
      continue;
    // Six indices of four bytes take 24 bytes a quad, so a batch starting at quad 10 begins at
    // byte 240.
    gl::glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstQuad) * 24));
    ++stats_.drawCalls;
    stats_.sprites += static_cast<int>(batch.quads);
  }
  // A mask draw turns colour writes off; left that way, later clears and passes would produce no
  // colour.
  gl::glDisable(GL_STENCIL_TEST);
  gl::glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::glBindVertexArray(0);
}

void Renderer::applyState(const DrawState& state) {
  const Material& material = state.material ? *state.material : *Material::defaultSprite();
  const Shader& shader = material.shader();
  const unsigned program = shader.program();
  if (!program) {
    currentProgram_ = 0;
    return;
  }
  if (program != currentProgram_) {
    gl::glUseProgram(program);
    currentProgram_ = program;
    gl::glUniformMatrix4fv(shader.uniform("u_viewProjection"), 1, GL_FALSE, viewProjection_.m);
    gl::glUniform1i(shader.uniform("u_texture"), 0);
  }
  // Set for each batch even under the same program, since materials can share a shader with
  // different values.
  for (const auto& [name, value] : material.floats())
    gl::glUniform1f(shader.uniform(name), value);
  for (const auto& [name, v] : material.vectors())
    gl::glUniform4f(shader.uniform(name), v.x, v.y, v.z, v.w);
  gl::glUniform1i(shader.uniform("u_blend"), static_cast<int>(material.blend()));
  gl::glUniform1f(shader.uniform("u_alphaCutoff"), state.alphaCutoff);
  setBlend(material.blend());
  gl::glActiveTexture(GL_TEXTURE0);
  const Texture* texture = state.texture ? state.texture : Texture::white().get();
  gl::glBindTexture(GL_TEXTURE_2D, texture->glName());

  if (maskWriteBit_) {
    gl::glEnable(GL_STENCIL_TEST);
    gl::glStencilMask(maskWriteBit_);
    // The reference 0xff is written through the stencil write mask, so only the mask's own bit
    // changes: bit 0x04 turns 0x01 into 0x05.
    gl::glStencilFunc(GL_ALWAYS, 0xff, 0xff);
    gl::glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    gl::glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    return;
  }
  gl::glStencilMask(0);
  gl::glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  switch (state.mask) {
    case MaskInteraction::NONE:
      gl::glDisable(GL_STENCIL_TEST);
      break;
    case MaskInteraction::VISIBLE_INSIDE_MASK:
      gl::glEnable(GL_STENCIL_TEST);
      // Passes where at least one chosen bit is set: maskBits 3 with stencil 2 compares 0 with 2
      // and draws. With maskBits 0 nothing passes here, and everything does in the outside case.
      gl::glStencilFunc(GL_NOTEQUAL, 0, state.maskBits);
      break;
    case MaskInteraction::VISIBLE_OUTSIDE_MASK:
      gl::glEnable(GL_STENCIL_TEST);
      gl::glStencilFunc(GL_EQUAL, 0, state.maskBits);
      break;
  }
}

Image Renderer::readPixels() const {
  Image image{width_, height_,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width_) * height_ * 4)};
  std::vector<std::uint8_t> rows(image.rgba.size());
  gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  // GL's first row is the bottom one, so image row 0 takes row height_ - 1.
  for (int y = 0; y < height_; ++y)
    std::copy_n(rows.data() + static_cast<std::size_t>(height_ - 1 - y) * stride, stride,
                image.rgba.data() + static_cast<std::size_t>(y) * stride);
  return image;
}

std::optional<Image> Renderer::takeCapture() {
  auto image = std::move(capture_);
  // A moved-from optional still counts as filled; the reset makes a second call return an empty
  // one.
  capture_.reset();
  return image;
}

}  // namespace engine
