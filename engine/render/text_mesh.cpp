/*
 * Turns a string and its style into textured quads in the world. Setters that affect the glyphs
 * only mark the layout stale, and layout() rebuilds it when next asked, so several changes in a
 * row cost one layout. collect() applies the anchor, the character size and the object's matrix to
 * the kept glyphs, so changing those needs no new layout.
 */
#include "engine/render/text_mesh.h"

#include "engine/core/scene_object.h"

namespace engine {

void TextMesh::setText(std::string text) {
  if (text == text_)
    return;
  text_ = std::move(text);
  dirty_ = true;
}

void TextMesh::setFont(std::shared_ptr<Font> font) {
  if (font == font_)
    return;
  font_ = std::move(font);
  dirty_ = true;
}

void TextMesh::setFontSize(int size) {
  if (size == fontSize_)
    return;
  fontSize_ = size;
  dirty_ = true;
}

void TextMesh::setColor(Color c) {
  if (c == color_)
    return;
  color_ = c;
  dirty_ = true;
}

void TextMesh::setAlignment(TextAlign align) {
  if (align == align_)
    return;
  align_ = align;
  dirty_ = true;
}

void TextMesh::setRichText(bool rich) {
  if (rich == rich_)
    return;
  rich_ = rich;
  dirty_ = true;
}

const TextLayout& TextMesh::layout() {
  if (!dirty_)
    return layout_;
  dirty_ = false;
  layout_.glyphs.clear();
  layout_.width = layout_.height = 0;
  layout_.lines = 0;
  if (!font_)
    return layout_;
  TextStyle style;
  // A font size of zero or less is laid out at 13 pixels.
  style.size = static_cast<float>(fontSize_ > 0 ? fontSize_ : 13);
  style.color = color_;
  style.richText = rich_;
  style.align = align_;
  const FontGlyphs glyphs(*font_);
  layoutText(text_, style, glyphs, nullptr, layout_);
  return layout_;
}

void TextMesh::collect(DrawList& list, const Camera&) {
  if (!font_ || text_.empty() || color_.a <= 0)
    return;
  const TextLayout& l = layout();
  // The anchor's number is read as row × 3 + column. Number 4 gives column 1 and row 1, so a 200 ×
  // 40 block moves left by 100 and up by 20, which centres it on the object's origin.
  const int column = static_cast<int>(anchor_) % 3, row = static_cast<int>(anchor_) / 3;
  const float ox = -l.width * 0.5f * static_cast<float>(column);
  const float oy = l.height * 0.5f * static_cast<float>(row);
  const float unit = characterSize_ / 10.0f;
  const Mat4 world = object().worldMatrix();
  const Texture* texture = nullptr;
  for (const GlyphQuad& g : l.glyphs) {
    // Successive glyphs on one texture share a draw item.
    if (g.texture != texture) {
      texture = g.texture;
      list.beginItem({texture, nullptr}, sortKey());
    }
    const float x0 = (g.rect.x + ox) * unit, x1 = (g.rect.x + g.rect.width + ox) * unit;
    const float y0 = (g.rect.y + oy) * unit, y1 = (g.rect.y + g.rect.height + oy) * unit;
    const Vec2 corners[4] = {
        world.transformPoint({x0, y0, 0}).xy(), world.transformPoint({x1, y0, 0}).xy(),
        world.transformPoint({x1, y1, 0}).xy(), world.transformPoint({x0, y1, 0}).xy()};
    list.quad(corners, g.uv, g.color);
  }
}

}  // namespace engine
