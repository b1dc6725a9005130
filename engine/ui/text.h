// Text: a label, laid out by the engine's one text layout (engine/render/text_layout.h). Rich
// text understands <color=#rrggbb> (or #rrggbbaa) and <b>; anything else shows as written.
// Icons are characters of the icon font by code point (setIcon): private-use code points come
// from the icon font first, other characters from it when the label's own font lacks them.
// The layout is kept: only a change of the text, its settings, its rectangle or its pixel
// scale lays it out again; a colour change does not.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/text_anchor.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

// The rich-text and UTF-8 helpers are the layout's; UI code finds them here too.
using engine::encodeUtf8;
using engine::parseRichText;
using engine::TextRun;

class Text : public Graphic {
 public:
  /// The same nine places as world text.
  using Alignment = TextAnchor;
  /// WRAP breaks lines at the rectangle's width; OVERFLOW lets them run on.
  enum class HorizontalOverflow { WRAP, OVERFLOW };
  /// TRUNCATE drops lines below the rectangle; OVERFLOW keeps them.
  enum class VerticalOverflow { TRUNCATE, OVERFLOW };

  const std::string& text() const { return text_; }
  void setText(std::string_view text);
  /// Shows one icon character (U+F04B play, U+F023 lock, ...).
  void setIcon(char32_t codePoint) { setText(encodeUtf8(codePoint)); }

  /// The font by asset path ("Fonts/DejaVuSansCondensed-Bold"); resolved by the renderer.
  const std::string& font() const { return font_; }
  void setFont(std::string_view path);
  float fontSize() const { return fontSize_; }
  void setFontSize(float size) { set(fontSize_, size); }
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment a) { set(alignment_, a); }
  HorizontalOverflow horizontalOverflow() const { return horizontalOverflow_; }
  void setHorizontalOverflow(HorizontalOverflow o) { set(horizontalOverflow_, o); }
  VerticalOverflow verticalOverflow() const { return verticalOverflow_; }
  void setVerticalOverflow(VerticalOverflow o) { set(verticalOverflow_, o); }
  bool richText() const { return richText_; }
  void setRichText(bool v) { set(richText_, v); }
  /// Line height multiplier.
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float s) { set(lineSpacing_, s); }

  /// Lays the label out now in its rectangle (own space, canvas units) with `font`, and
  /// `iconFont` (may be null) for the characters the font lacks. Glyphs are white, or a tag's
  /// own colour (GlyphQuad::tagged): the label's colour applies when it is drawn. The result
  /// lives until the next layout.
  const TextLayout& layout(const GlyphSource& font, const GlyphSource* iconFont);

 protected:
  void buildGeometry(UiGeometry& out, const Rect& rect, const GraphicContext& context) override;
  bool usesFonts() const override { return true; }

 private:
  template <class T>
  void set(T& field, T value) {
    if (field == value)
      return;
    field = value;
    markGeometryChanged();
  }
  const TextLayout& layoutIn(const Rect& rect, const GlyphSource& font, const GlyphSource* icons);

  std::string text_;
  std::string font_;
  float fontSize_ = 100;
  Alignment alignment_ = Alignment::UPPER_LEFT;
  HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::WRAP;
  VerticalOverflow verticalOverflow_ = VerticalOverflow::TRUNCATE;
  bool richText_ = true;
  float lineSpacing_ = 1;
  TextLayout layout_;
};

}  // namespace engine::ui
