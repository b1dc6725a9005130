/*
 * Loads TrueType fonts and turns their glyphs into textured rectangles on demand. Fonts loaded by
 * asset path are shared through a cache, while those read from a file are not. A glyph request
 * looks in the font's own table first, then asks the fallback font, and otherwise rasterises the
 * shape, packs it into the newest texture page and records its metrics. Metrics are kept in font
 * units and scaled to the pixel size at each call.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <stb_truetype.h>

#include "engine/core/log.h"
#include "engine/storage/assets.h"

namespace engine {

namespace {
constexpr int GLYPH_PAGE_SIZE = 1024;
// Empty pixels to the right of and below each glyph, so linear filtering does not pick up its
// neighbour.
constexpr int PADDING = 1;

// The transparent comparator lets load() search with a string_view without building a string.
std::map<std::string, std::shared_ptr<Font>, std::less<>>& cache() {
  static std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
  return fonts;
}
}  // namespace

struct Font::Impl {
  // The font info points into these bytes, so they have to stay in place and unchanged as long as
  // it is used.
  std::string bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
};

Font::~Font() = default;

std::shared_ptr<Font> Font::fromBytes(std::string bytes, std::string name) {
  std::shared_ptr<Font> font(new Font());
  font->impl_ = std::make_unique<Impl>();
  font->impl_->bytes = std::move(bytes);
  font->name_ = std::move(name);
  // Taken only after the bytes have reached their final home, since moving a string can change
  // where its data lies.
  const auto* data = reinterpret_cast<const unsigned char*>(font->impl_->bytes.data());
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data, offset)) {
    logError("Font: " + font->name_ + " is not a TrueType font; text with it stays empty");
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->impl_->info, &font->impl_->ascent, &font->impl_->descent,
                        &font->impl_->lineGap);
  return font;
}

std::shared_ptr<Font> Font::load(std::string_view path) {
  if (auto it = cache().find(path); it != cache().end())
    return it->second;
  auto bytes = assets().readBytes(path, ".ttf");
  if (!bytes) {
    logError("Font: " + std::string(path) + ".ttf is missing; text with it stays empty");
    return nullptr;
  }
  auto font = fromBytes(std::move(*bytes), std::string(path));
  // Failures are not cached, so a later load of the same path tries again.
  if (font)
    cache()[std::string(path)] = font;
  return font;
}

std::shared_ptr<Font> Font::loadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    logError("Font: " + file.string() + " is missing; text with it stays empty");
    return nullptr;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return fromBytes(bytes.str(), file.string());
}

void Font::clearCache() {
  // Drops only the cache's share; a font still held elsewhere lives on.
  cache().clear();
}

float Font::scale(int pixelSize) const {
  // Maps the em square, not the ascent-to-descent height, to the pixel size: with 2048 units per
  // em, size 32 gives 1/64, so an advance of 1024 units is 16 pixels.
  return stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
}

bool Font::hasGlyph(char32_t codePoint) const {
  // Glyph index 0 is the font's "missing" glyph.
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codePoint)) != 0;
}

float Font::kerning(char32_t left, char32_t right, int pixelSize) const {
  return scale(pixelSize) * static_cast<float>(stbtt_GetCodepointKernAdvance(
                                &impl_->info, static_cast<int>(left), static_cast<int>(right)));
}

float Font::ascent(int pixelSize) const {
  return scale(pixelSize) * static_cast<float>(impl_->ascent);
}
float Font::descent(int pixelSize) const {
  return scale(pixelSize) * static_cast<float>(impl_->descent);
}
float Font::lineHeight(int pixelSize) const {
  // Descent is normally negative, so subtracting it adds the part below the baseline: 1900, -500
  // and a gap of 0 make 2400 units.
  return scale(pixelSize) * static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap);
}

const Glyph& Font::glyph(char32_t codePoint, int pixelSize, bool bold) {
  // Bit 0 holds bold, bits 1 to 23 the size, and the code point sits above them, so the fields
  // cannot overlap: bold 'A' at 32 is 65 << 24 | 64 | 1.
  const std::uint64_t key = (static_cast<std::uint64_t>(codePoint) << 24) |
                            (static_cast<std::uint64_t>(pixelSize & 0x7fffff) << 1) |
                            (bold ? 1 : 0);
  if (auto it = glyphs_.find(key); it != glyphs_.end())
    return it->second;
  // Private-use code points mean whatever each font makes of them (DejaVu puts ligatures where
  // the icon font has its icons): the fallback, our icon font, answers them first.
  const bool privateUse = codePoint >= 0xE000 && codePoint <= 0xF8FF;
  // The stored copy still names the fallback as its font and points at the fallback's texture
  // page, so the fallback has to outlive it.
  if ((privateUse || !hasGlyph(codePoint)) && fallback_ && fallback_->hasGlyph(codePoint))
    return glyphs_[key] = fallback_->glyph(codePoint, pixelSize, bold);
  return rasterise(codePoint, pixelSize, bold, key);
}

// Packs rectangles left to right on shelves as tall as their tallest glyph. Only the last page is
// filled; space left on earlier pages is not revisited. Returns false, changing nothing, for a
// rectangle larger than a page.
bool Font::place(int width, int height, int& x, int& y) {
  if (width > GLYPH_PAGE_SIZE || height > GLYPH_PAGE_SIZE)
    return false;
  // With the shelf at 1000, a width of 30 would reach 1030, past 1024, so a new shelf opens below.
  if (pages_.empty() || shelfX_ + width > GLYPH_PAGE_SIZE) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (pages_.empty() || shelfY_ + height > GLYPH_PAGE_SIZE) {
    // Glyphs are white coverage: grey pages take half the memory.
    pages_.push_back(Texture::blank(GLYPH_PAGE_SIZE, GLYPH_PAGE_SIZE, TextureFilter::LINEAR,
                                    TextureChannels::GREY_ALPHA));
    shelfX_ = shelfY_ = shelfHeight_ = 0;
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

const Glyph& Font::rasterise(char32_t codePoint, int pixelSize, bool bold, std::uint64_t key) {
  // The entry exists before any early return, so a glyph without pixels, such as a space, is
  // cached too and keeps its advance.
  Glyph& g = glyphs_[key];
  g.font = this;
  g.present = hasGlyph(codePoint);
  const float s = scale(pixelSize);
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codePoint), &advance, &bearing);
  // Bold thickens every stroke by a sixteenth of the em and advances that much further.
  const int thicken = bold ? std::max(1, pixelSize / 16) : 0;
  g.advance = s * static_cast<float>(advance) + static_cast<float>(thicken);
  int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
  stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(codePoint), s, s, &ix0, &iy0, &ix1,
                              &iy1);
  const int w = ix1 - ix0, h = iy1 - iy0;
  if (w <= 0 || h <= 0)
    return g;
  std::vector<unsigned char> coverage(static_cast<std::size_t>(w) * h);
  stbtt_MakeCodepointBitmap(&impl_->info, coverage.data(), w, h, w, s, s,
                            static_cast<int>(codePoint));
  const int bw = w + thicken;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(bw) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < bw; ++x) {
      unsigned char c = 0;
      // Each pixel takes the strongest coverage among itself and the `thicken` pixels to its left,
      // which smears strokes to the right; without bold this is a plain copy.
      for (int dx = 0; dx <= thicken; ++dx) {
        const int sx = x - dx;
        if (sx >= 0 && sx < w)
          c = std::max(c, coverage[static_cast<std::size_t>(y) * w + sx]);
      }
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * bw + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = c;
    }
  }
  int px = 0, py = 0;
  if (!place(bw + PADDING, h + PADDING, px, py))
    return g;
  // place() has just reserved room on the last page, so that is the one to write to.
  Texture& page = *pages_.back();
  page.update(px, py, bw, h, rgba.data());
  g.texture = &page;
  g.x0 = static_cast<float>(ix0);
  g.x1 = static_cast<float>(ix0 + bw);
  // The bitmap box counts y downwards from the baseline and the glyph counts upwards, so the edges
  // swap and change sign: -20 and 5 become y0 = -5 and y1 = 20.
  g.y0 = static_cast<float>(-iy1);
  g.y1 = static_cast<float>(-iy0);
  g.uv = {static_cast<float>(px) / GLYPH_PAGE_SIZE, static_cast<float>(py) / GLYPH_PAGE_SIZE,
          static_cast<float>(px + bw) / GLYPH_PAGE_SIZE,
          static_cast<float>(py + h) / GLYPH_PAGE_SIZE};
  return g;
}

}  // namespace engine
