// Font: a TrueType font rasterised on demand (stb_truetype) into glyph pages, shared by world
// text and the UI. A fallback font answers code points this one lacks (text with icon glyphs).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace engine {

struct Glyph {
  bool present = false;  ///< false: neither this font nor its fallbacks have the code point
  /// The bitmap's box in pixels relative to the pen on the baseline, y up.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float advance = 0;
  UvRect uv;
  const Texture* texture = nullptr;
  const class Font* font = nullptr;  ///< the font that drew it (this one or a fallback)
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The font at asset path `path` (".ttf"), cached; nullptr with one logged line if missing.
  static std::shared_ptr<Font> load(std::string_view path);
  /// A font file outside the asset tree (tests, system fonts); nullptr with a logged line.
  static std::shared_ptr<Font> loadFile(const std::filesystem::path& file);
  static void clearCache();

  void setFallback(std::shared_ptr<Font> fallback) { fallback_ = std::move(fallback); }
  const std::string& name() const { return name_; }

  /// The glyph at `pixelSize` (the em height in pixels), rasterised on first use. Bold is
  /// drawn by thickening the outline. The reference lives as long as the font.
  const Glyph& glyph(char32_t codePoint, int pixelSize, bool bold = false);
  bool hasGlyph(char32_t codePoint) const;
  /// Extra advance between two code points, pixels at `pixelSize`.
  float kerning(char32_t left, char32_t right, int pixelSize) const;
  float ascent(int pixelSize) const;
  float descent(int pixelSize) const;  ///< negative: below the baseline
  float lineHeight(int pixelSize) const;

 private:
  Font() = default;
  static std::shared_ptr<Font> fromBytes(std::string bytes, std::string name);
  const Glyph& rasterise(char32_t codePoint, int pixelSize, bool bold, std::uint64_t key);
  bool place(int width, int height, int& x, int& y);
  float scale(int pixelSize) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string name_;
  std::shared_ptr<Font> fallback_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<std::shared_ptr<Texture>> pages_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
