// Texture: a GL texture with its size in pixels, RGBA8 or — for pictures with no colour, such as
// masks, white glows and glyph pages — grey and alpha at half the memory, sampled alike. Without
// a live renderer (headless) the texture only keeps its size, so game code can set sprites and
// read their sizes anywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/image.h"

namespace engine {

enum class TextureFilter { LINEAR, NEAREST };
/// What a texture keeps of a pixel: all four channels, or one grey level and alpha (read back as
/// red = green = blue = the grey).
enum class TextureChannels { RGBA, GREY_ALPHA };

class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Uploads the image (row 0 at the top, so texture v = 0 is the image's top row), as grey and
  /// alpha when every pixel is grey.
  static std::shared_ptr<Texture> fromImage(const Image& image,
                                            TextureFilter filter = TextureFilter::LINEAR);
  /// An empty (transparent) texture, for glyph pages and render targets.
  static std::shared_ptr<Texture> blank(int width, int height,
                                        TextureFilter filter = TextureFilter::LINEAR,
                                        TextureChannels channels = TextureChannels::RGBA);
  /// The texture at asset path `path` (".png"), cached by path; nullptr with one logged line
  /// when the file is missing or not a PNG.
  static std::shared_ptr<Texture> load(std::string_view path);
  /// A 1 × 1 white texture, for untextured quads.
  static const std::shared_ptr<Texture>& white();
  /// Forgets the path cache (the renderer calls it when its context ends).
  static void clearCache();

  /// Replaces a rectangle of pixels (x, y from the top-left); a grey texture keeps their red.
  void update(int x, int y, int width, int height, const std::uint8_t* rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureChannels channels() const { return channels_; }
  /// Graphics memory it takes: 4 bytes a pixel, 2 when grey.
  std::int64_t bytes() const;
  const std::string& name() const { return name_; }
  /// The GL name; 0 when headless or when its context has ended.
  unsigned glName() const;

 private:
  Texture(int width, int height, TextureChannels channels)
      : width_(width), height_(height), channels_(channels) {}
  void upload(const std::uint8_t* rgba, TextureFilter filter);

  int width_;
  int height_;
  TextureChannels channels_;
  unsigned id_ = 0;
  int context_ = 0;
  std::string name_;
};

}  // namespace engine
