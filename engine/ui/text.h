// Text: a label. Rich text understands <color=#rrggbb> (or #rrggbbaa) and <b>; anything else
// shows as written. Icons are characters of the icon font by code point (setIcon): private-use
// code points come from the icon font first, other characters from it when the label's own
// font lacks them. Glyphs come from a UiFont, which the
// renderer supplies; laying out lines, wrapping and alignment happen here.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/text_anchor.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

/// One run of rich text: code points with one colour and weight.
struct TextRun {
  std::u32string text;
  Color color;
  bool bold = false;
};

/// Splits rich text into runs; `base` is the colour outside any <color> tag.
std::vector<TextRun> parseRichText(std::string_view utf8, Color base, bool richText = true);
/// The UTF-8 bytes of one code point (decoding is the renderer's decodeUtf8).
std::string encodeUtf8(char32_t codePoint);

/// A glyph of a font at a size: its quad relative to the pen on the baseline (canvas units, y
/// up), its texture rectangle and how far the pen then moves.
struct UiGlyph {
  Rect quad;
  Rect uv;
  float advance = 0;
  int texture = 0;  ///< which of the font's textures holds it
};

/// Glyph metrics and atlas places of a font; the renderer implements it.
class UiFont {
 public:
  virtual ~UiFont() = default;
  virtual float ascent(float size) const = 0;
  virtual float lineHeight(float size) const = 0;
  /// None when the font has no such character.
  virtual std::optional<UiGlyph> glyph(char32_t codePoint, float size, bool bold) const = 0;
};

class Text : public Graphic {
 public:
  /// The same nine places as world text.
  using Alignment = TextAnchor;
  /// WRAP breaks lines at the rectangle's width; OVERFLOW lets them run on.
  enum class HorizontalOverflow { WRAP, OVERFLOW };
  /// TRUNCATE drops lines below the rectangle; OVERFLOW keeps them.
  enum class VerticalOverflow { TRUNCATE, OVERFLOW };

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  /// Shows one icon character (U+F04B play, U+F023 lock, ...).
  void setIcon(char32_t codePoint) { text_ = encodeUtf8(codePoint); }

  /// The font by asset path ("Fonts/DejaVuSansCondensed-Bold"); resolved by the renderer.
  const std::string& font() const { return font_; }
  void setFont(std::string path) { font_ = std::move(path); }
  float fontSize() const { return fontSize_; }
  void setFontSize(float size) { fontSize_ = size; }
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment a) { alignment_ = a; }
  HorizontalOverflow horizontalOverflow() const { return horizontalOverflow_; }
  void setHorizontalOverflow(HorizontalOverflow o) { horizontalOverflow_ = o; }
  VerticalOverflow verticalOverflow() const { return verticalOverflow_; }
  void setVerticalOverflow(VerticalOverflow o) { verticalOverflow_ = o; }
  bool richText() const { return richText_; }
  void setRichText(bool v) { richText_ = v; }
  /// Line height multiplier.
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float s) { lineSpacing_ = s; }

  /// Glyph quads in the element's own space, each with its run's colour and texture, from
  /// `font` with `iconFont` (may be null) for characters the font lacks.
  struct PlacedGlyph {
    Rect quad;
    Rect uv;
    Color color;
    const UiFont* font = nullptr;
    int texture = 0;
  };
  std::vector<PlacedGlyph> layout(const UiFont& font, const UiFont* iconFont) const;

 private:
  std::string text_;
  std::string font_;
  float fontSize_ = 100;
  Alignment alignment_ = Alignment::UPPER_LEFT;
  HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::WRAP;
  VerticalOverflow verticalOverflow_ = VerticalOverflow::TRUNCATE;
  bool richText_ = true;
  float lineSpacing_ = 1;
};

}  // namespace engine::ui
