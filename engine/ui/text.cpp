/*
 * Turns a label's string and settings into textured quads for the UI. buildGeometry picks the
 * label's font, or the default when none is set, plus the icon font, lays the text out through
 * layoutIn and emits one quad for each glyph. The public layout method takes the same path with
 * fonts supplied by the caller, and both overwrite the one stored result.
 */
#include "engine/ui/text.h"

#include "engine/render/font.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Text::setText(std::string_view text) {
  if (text == text_)
    return;
  text_.assign(text);  // keeps its storage: a score that counts up allocates nothing
  markGeometryChanged();
}

void Text::setFont(std::string_view path) {
  if (path == font_)
    return;
  font_.assign(path);
  markGeometryChanged();
}

const TextLayout& Text::layout(const GlyphSource& font, const GlyphSource* iconFont) {
  return layoutIn(rectTransform().rect(), font, iconFont);
}

const TextLayout& Text::layoutIn(const Rect& rect, const GlyphSource& font,
                                 const GlyphSource* icons) {
  TextStyle style;
  style.size = fontSize_;
  style.richText = richText_;
  style.lineSpacing = lineSpacing_;
  style.maxWidth = horizontalOverflow_ == HorizontalOverflow::WRAP ? rect.width : 0;
  // The nine places are read as three columns by three rows: place 5 gives column 2 and row 1, so
  // a vertical alignment of 0.5.
  const int place = static_cast<int>(alignment_);
  style.align = static_cast<TextAlign>(place % 3);
  TextBox box;
  box.rect = rect;
  box.verticalAlign = static_cast<float>(place / 3) / 2;
  box.truncate = verticalOverflow_ == VerticalOverflow::TRUNCATE;
  layoutText(text_, style, font, icons, layout_, &box);
  return layout_;
}

void Text::buildGeometry(UiGeometry& out, const Rect& rect, const GraphicContext& context) {
  if (!context.renderer || context.pixelsPerUnit <= 0 || text_.empty())
    return;
  const std::string_view path =
      font_.empty() ? std::string_view(CanvasRenderer::DEFAULT_FONT) : std::string_view(font_);
  Font* main = context.renderer->font(path);
  Font* icons = context.renderer->font(CanvasRenderer::ICON_FONT);
  if (!main)
    return;
  // Rasterised at the size the label has on screen, measured back in canvas units.
  const float ppu = context.pixelsPerUnit;
  const FontGlyphs mainGlyphs(*main, ppu, FontGlyphs::Mode::OWN_GLYPHS);
  // The reference needs some font, so the main one stands in; the layout then receives null and
  // never uses it.
  const FontGlyphs iconGlyphs(icons ? *icons : *main, ppu, FontGlyphs::Mode::OWN_GLYPHS);
  layoutIn(rect, mainGlyphs, icons ? &iconGlyphs : nullptr);
  for (const GlyphQuad& g : layout_.glyphs) {
    const Rect& q = g.rect;
    const float x1 = q.x + q.width, y1 = q.y + q.height;
    // The corners run from bottom-left round to top-left; the edge at q.y takes v1 and the
    // opposite edge v0, so v is paired in reverse with y.
    out.add({{{q.x, q.y}, {x1, q.y}, {x1, y1}, {q.x, y1}},
             {{g.uv.u0, g.uv.v1}, {g.uv.u1, g.uv.v1}, {g.uv.u1, g.uv.v0}, {g.uv.u0, g.uv.v0}},
             g.color,
             true},
            g.texture, g.tagged);
  }
}

}  // namespace engine::ui
