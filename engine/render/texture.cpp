#include "engine/render/texture.h"

#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/context.h"
#include "engine/render/gl.h"
#include "engine/render/graphics_memory.h"
#include "engine/storage/assets.h"

namespace engine {

namespace render_detail {
namespace {
int live = 0;
int counter = 0;
}  // namespace
int liveContext() {
  return live;
}
int beginContext() {
  return live = ++counter;
}
void endContext() {
  live = 0;
  forgetGraphicsMemory();
}
}  // namespace render_detail

namespace {
std::map<std::string, std::weak_ptr<Texture>, std::less<>>& cache() {
  static std::map<std::string, std::weak_ptr<Texture>, std::less<>> textures;
  return textures;
}
}  // namespace

Texture::~Texture() {
  if (id_ && context_ == render_detail::liveContext()) {
    gl::glDeleteTextures(1, &id_);
    render_detail::countTextures(-1, -bytes());
  }
}

unsigned Texture::glName() const {
  return context_ == render_detail::liveContext() ? id_ : 0;
}

void Texture::upload(const std::uint8_t* rgba, TextureFilter filter) {
  context_ = render_detail::liveContext();
  if (!context_)
    return;
  gl::glGenTextures(1, &id_);
  gl::glBindTexture(GL_TEXTURE_2D, id_);
  const GLint f = filter == TextureFilter::LINEAR ? GL_LINEAR : GL_NEAREST;
  gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  render_detail::countTextures(1, bytes());
}

std::shared_ptr<Texture> Texture::fromImage(const Image& image, TextureFilter filter) {
  std::shared_ptr<Texture> texture(new Texture(image.width, image.height));
  texture->upload(image.rgba.data(), filter);
  return texture;
}

std::shared_ptr<Texture> Texture::blank(int width, int height, TextureFilter filter) {
  std::shared_ptr<Texture> texture(new Texture(width, height));
  if (render_detail::liveContext()) {
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width) * height * 4, 0);
    texture->upload(zeros.data(), filter);
  }
  return texture;
}

std::shared_ptr<Texture> Texture::load(std::string_view path) {
  auto& textures = cache();
  if (auto it = textures.find(path); it != textures.end()) {
    auto texture = it->second.lock();
    if (texture && (texture->glName() || !render_detail::liveContext()))
      return texture;
  }
  const auto bytes = assets().readBytes(path, ".png");
  if (!bytes) {
    logError("Texture: " + std::string(path) + ".png is missing; the sprite stays as it was");
    return nullptr;
  }
  const auto image = decodePng(*bytes);
  if (!image) {
    logError("Texture: " + std::string(path) +
             ".png is not a readable PNG; the sprite stays as it was");
    return nullptr;
  }
  auto texture = fromImage(*image);
  texture->name_ = std::string(path);
  textures[std::string(path)] = texture;
  return texture;
}

const std::shared_ptr<Texture>& Texture::white() {
  static std::shared_ptr<Texture> texture;
  if (!texture || (render_detail::liveContext() && !texture->glName()))
    texture = fromImage(Image::filled(1, 1, {1, 1, 1, 1}), TextureFilter::NEAREST);
  return texture;
}

void Texture::clearCache() {
  cache().clear();
}

void Texture::update(int x, int y, int width, int height, const std::uint8_t* rgba) {
  const unsigned id = glName();
  if (!id)
    return;
  gl::glBindTexture(GL_TEXTURE_2D, id);
  gl::glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace engine
