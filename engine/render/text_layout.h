// The one text layout of the engine, for world text (TextMesh) and the UI's labels: UTF-8, rich
// text (<color=#rrggbb[aa]>…</color>, <b>…</b>; anything else shows as written), kerning, line
// breaks, word wrap, and the placing of the block in a rectangle. Glyphs come from a
// GlyphSource: a Font through FontGlyphs, or a test's own metrics.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font.h"

namespace engine {

enum class TextAlign { LEFT, CENTER, RIGHT };

/// One glyph of a source at a size, in the layout's units: its box relative to the pen on the
/// baseline (y up), where it lies in its texture, and how far the pen then moves.
struct SourceGlyph {
  Rect quad;
  UvRect uv;
  float advance = 0;
  const Texture* texture = nullptr;
};

/// Glyph metrics of a font, `size` being the em height in the layout's units.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  virtual float ascent(float size) const = 0;
  virtual float lineHeight(float size) const = 0;
  /// False when the source has no such character.
  virtual bool glyph(char32_t codePoint, float size, bool bold, SourceGlyph& out) const = 0;
  /// Extra advance between two neighbours.
  virtual float kerning(char32_t /*left*/, char32_t /*right*/, float /*size*/) const { return 0; }
};

/// A Font as a glyph source, rasterised at `pixelsPerUnit` pixels per layout unit (1 for world
/// text, the screen scale for the UI) and measured back in layout units. WITH_FALLBACK takes
/// what the font answers, its fallback's glyphs and its missing-glyph box included; OWN_GLYPHS
/// only the font's own characters, so the layout's icon font decides the others.
class FontGlyphs : public GlyphSource {
 public:
  enum class Mode { WITH_FALLBACK, OWN_GLYPHS };
  explicit FontGlyphs(Font& font, float pixelsPerUnit = 1, Mode mode = Mode::WITH_FALLBACK)
      : font_(font), ppu_(pixelsPerUnit), mode_(mode) {}
  float ascent(float size) const override;
  float lineHeight(float size) const override;
  bool glyph(char32_t codePoint, float size, bool bold, SourceGlyph& out) const override;
  float kerning(char32_t left, char32_t right, float size) const override;

 private:
  int pixels(float size) const;
  Font& font_;
  float ppu_;
  Mode mode_;
};

struct TextStyle {
  std::shared_ptr<Font> font;  ///< the font of layoutText(text, style)
  float size = 32;             ///< the em height: pixels for world text, canvas units in the UI
  Color color;
  bool bold = false;
  bool richText = true;
  float maxWidth = 0;     ///< wraps lines wider than this; 0 never wraps
  float lineSpacing = 1;  ///< multiple of the font's line height
  TextAlign align = TextAlign::LEFT;
};

/// A rectangle to place the block in (y up): lines aligned across its width by the style, the
/// block at its top (0), middle (0.5) or bottom (1); with `truncate`, lines that fall below it
/// are dropped.
struct TextBox {
  Rect rect;
  float verticalAlign = 0;
  bool truncate = false;
};

struct GlyphQuad {
  /// Without a box: from the block's top-left corner, y up (so glyphs sit at negative y). In a
  /// box: in the box's space.
  Rect rect;
  UvRect uv;
  /// The style's colour, or a tag's colour with the style's alpha multiplied in.
  Color color;
  const Texture* texture = nullptr;
  const GlyphSource* source = nullptr;  ///< which source drew it: compare only, it may be gone
  bool tagged = false;                  ///< the colour came from a <color> tag
};

struct TextLayout {
  std::vector<GlyphQuad> glyphs;
  float width = 0;   ///< the widest line
  float height = 0;  ///< lines × line height
  int lines = 0;     ///< lines laid out, those a box drops included
};

/// One run of rich text: code points with one colour and weight.
struct TextRun {
  std::u32string text;
  Color color;
  bool bold = false;
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);
/// The UTF-8 bytes of one code point.
std::string encodeUtf8(char32_t codePoint);
/// Splits rich text into runs as the layout reads it; `base` is the colour outside any tag.
std::vector<TextRun> parseRichText(std::string_view utf8, Color base, bool richText = true);

/// Lays `text` out into `out` (its storage reused: no allocation once warm). Characters come
/// from `font`, or from `icons` (may be null) when the font lacks them; private-use code
/// points (icons) ask `icons` first. Line metrics are the font's.
void layoutText(std::string_view text, const TextStyle& style, const GlyphSource& font,
                const GlyphSource* icons, TextLayout& out, const TextBox* box = nullptr);
/// World text: `style.font` at `style.size` pixels, its fallback answering what it lacks.
TextLayout layoutText(std::string_view text, const TextStyle& style);

}  // namespace engine
