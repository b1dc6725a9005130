/*
 * Creates, fills and frees GL textures, and ties each one to the graphics context it was uploaded
 * in. Every context gets its own number, and a texture's GL name counts only while its number
 * matches the live one. load() shares textures by path through weak pointers and, like white(),
 * builds a new one when the old belongs to an ended context. Pixels arrive as RGBA throughout and
 * are packed down just before the upload if the texture is grey.
 */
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
// Only goes up, so a texture from an ended context can't match a later one; 0 is left to mean no
// context.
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
  // Weak pointers let a texture die with its last user. The transparent comparator lets load()
  // search by string_view without building a string.
  static std::map<std::string, std::weak_ptr<Texture>, std::less<>> textures;
  return textures;
}
// Grey where it shows: an encoder may give fully transparent pixels any colour.
bool isGrey(const Image& image) {
  const std::vector<std::uint8_t>& px = image.rgba;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    // A pixel of (10, 20, 30) passes at alpha 0 but makes the image coloured at alpha 1.
    if (px[i + 3] && (px[i] != px[i + 1] || px[i] != px[i + 2]))
      return false;
  }
  return true;
}

// The grey and alpha of `count` RGBA pixels.
std::vector<std::uint8_t> greyAlpha(const std::uint8_t* rgba, std::size_t count) {
  std::vector<std::uint8_t> out(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    out[i * 2] = rgba[i * 4];
    out[i * 2 + 1] = rgba[i * 4 + 3];
  }
  return out;
}
}  // namespace

Texture::~Texture() {
  // After its context ends, the same number may name another texture in the new one, so deleting
  // it then could destroy that texture.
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
  // Without a context id_ stays 0, and the object only carries its size and channels.
  if (!context_)
    return;
  gl::glGenTextures(1, &id_);
  gl::glBindTexture(GL_TEXTURE_2D, id_);
  const GLint f = filter == TextureFilter::LINEAR ? GL_LINEAR : GL_NEAREST;
  gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // GL expects rows padded to 4 bytes by default. A grey row 3 pixels wide has 6 bytes and would
  // be read as 8, skewing the picture.
  gl::glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (channels_ == TextureChannels::RGBA) {
    gl::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba);
  } else {
    // The unsized grey-and-alpha format: GL ES 3 and WebGL2 both take it, and sample it as
    // (grey, grey, grey, alpha), so shaders read it as they read RGBA.
    const auto la = greyAlpha(rgba, static_cast<std::size_t>(width_) * height_);
    gl::glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width_, height_, 0, GL_LUMINANCE_ALPHA,
                     GL_UNSIGNED_BYTE, la.data());
  }
  render_detail::countTextures(1, bytes());
}

std::int64_t Texture::bytes() const {
  // Widened first so that the product is computed in 64 bits.
  return std::int64_t{width_} * height_ * (channels_ == TextureChannels::RGBA ? 4 : 2);
}

std::shared_ptr<Texture> Texture::fromImage(const Image& image, TextureFilter filter) {
  const auto channels = isGrey(image) ? TextureChannels::GREY_ALPHA : TextureChannels::RGBA;
  std::shared_ptr<Texture> texture(new Texture(image.width, image.height, channels));
  texture->upload(image.rgba.data(), filter);
  return texture;
}

std::shared_ptr<Texture> Texture::blank(int width, int height, TextureFilter filter,
                                        TextureChannels channels) {
  std::shared_ptr<Texture> texture(new Texture(width, height, channels));
  if (render_detail::liveContext()) {
    // Four bytes a pixel even for a grey texture, because upload() reads RGBA and packs it itself.
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width) * height * 4, 0);
    texture->upload(zeros.data(), filter);
  }
  return texture;
}

std::shared_ptr<Texture> Texture::load(std::string_view path) {
  auto& textures = cache();
  if (auto it = textures.find(path); it != textures.end()) {
    auto texture = it->second.lock();
    // While a context is live, an entry without a valid GL name is loaded again; headless, any
    // surviving entry will do.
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
  // Replaces an expired or outdated entry. Failed loads return earlier and leave no entry, so the
  // next call tries the file again.
  textures[std::string(path)] = texture;
  return texture;
}

const std::shared_ptr<Texture>& Texture::white() {
  static std::shared_ptr<Texture> texture;
  // Callers get a reference to the static pointer itself, so a rebuild here also changes what an
  // earlier reference shows.
  if (!texture || (render_detail::liveContext() && !texture->glName()))
    texture = fromImage(Image::filled(1, 1, {1, 1, 1, 1}), TextureFilter::NEAREST);
  return texture;
}

void Texture::clearCache() {
  cache().clear();
}

void Texture::update(int x, int y, int width, int height, const std::uint8_t* rgba) {
  // Does nothing headless or after the context ended: the pixels are dropped, not kept for later.
  const unsigned id = glName();
  if (!id)
    return;
  gl::glBindTexture(GL_TEXTURE_2D, id);
  gl::glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (channels_ == TextureChannels::RGBA) {
    gl::glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return;
  }
  const auto la = greyAlpha(rgba, static_cast<std::size_t>(width) * height);
  gl::glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                      la.data());
}

}  // namespace engine
