#include "engine/ui/canvas_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/scene_object.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// A render Font through the UI's UiFont: rasterised at the size it has on screen, measured
// back in canvas units. Glyph textures are numbered in a table shared by every font of a frame.
class ScaledFont : public UiFont {
 public:
  ScaledFont(Font& font, float pixelsPerUnit, std::vector<const Texture*>& textures)
      : font_(font), ppu_(pixelsPerUnit), textures_(textures) {}
  float ascent(float size) const override { return font_.ascent(pixels(size)) / ppu_; }
  float lineHeight(float size) const override { return font_.lineHeight(pixels(size)) / ppu_; }
  std::optional<UiGlyph> glyph(char32_t cp, float size, bool bold) const override {
    const Glyph& g = font_.glyph(cp, pixels(size), bold);
    if (!g.present || g.font != &font_)
      return std::nullopt;
    auto at = std::find(textures_.begin(), textures_.end(), g.texture);
    if (at == textures_.end())
      at = textures_.insert(textures_.end(), g.texture);
    return UiGlyph{{g.x0 / ppu_, g.y0 / ppu_, (g.x1 - g.x0) / ppu_, (g.y1 - g.y0) / ppu_},
                   {g.uv.u0, g.uv.v0, g.uv.u1 - g.uv.u0, g.uv.v1 - g.uv.v0},
                   g.advance / ppu_,
                   static_cast<int>(at - textures_.begin())};
  }

 private:
  int pixels(float size) const { return std::max(1, static_cast<int>(std::lround(size * ppu_))); }
  Font& font_;
  float ppu_;
  std::vector<const Texture*>& textures_;
};

Rect bounds(const Vec2* corners, int n) {
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, corners[i].x);
    x1 = std::max(x1, corners[i].x);
    y0 = std::min(y0, corners[i].y);
    y1 = std::max(y1, corners[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Adds a screen-aligned quad (corners bottom-left, bottom-right, top-right, top-left), cut to
// the clip rectangle with its texture coordinates cut in proportion.
void clippedQuad(DrawList& list, Vec2 c[4], UvRect uv, Color color, const Rect* clip) {
  if (clip) {
    const Rect r = bounds(c, 4);
    const float x0 = std::max(r.x, clip->x), x1 = std::min(r.x + r.width, clip->x + clip->width);
    const float y0 = std::max(r.y, clip->y), y1 = std::min(r.y + r.height, clip->y + clip->height);
    if (x0 >= x1 || y0 >= y1)
      return;
    auto u = [&](float x) { return lerp(uv.u0, uv.u1, r.width > 0 ? (x - r.x) / r.width : 0); };
    auto v = [&](float y) { return lerp(uv.v1, uv.v0, r.height > 0 ? (y - r.y) / r.height : 0); };
    const UvRect cut{u(x0), v(y1), u(x1), v(y0)};
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    list.quad(corners, cut, color);
    return;
  }
  list.quad(c, uv, color);
}

// A mesh uv (0..1 of the sprite, y up) as a texture coordinate inside the sprite's UV rectangle
// (v down).
Vec2 inSprite(UvRect whole, Vec2 uv) {
  return {lerp(whole.u0, whole.u1, uv.x), lerp(whole.v1, whole.v0, uv.y)};
}

Color times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

std::shared_ptr<Font> CanvasRenderer::font(const std::string& path) {
  for (const auto& [name, f] : fonts_) {
    if (name == path)
      return f;
  }
  // Remembered even when missing, so a missing font is logged once, not every frame.
  fonts_.emplace_back(path, Font::load(path));
  return fonts_.back().second;
}

void CanvasRenderer::draw(Renderer& renderer) {
  const Mat4 projection = Mat4::ortho(0, static_cast<float>(renderer.width()), 0,
                                      static_cast<float>(renderer.height()), -1, 1);
  for (Canvas* canvas : canvasesInDrawOrder()) {
    if (!canvas->object().activeInHierarchy())
      continue;
    list_.clear();
    build(*canvas, list_);
    if (!list_.items().empty())
      renderer.draw(list_, projection, true);
  }
}

void CanvasRenderer::build(const Canvas& canvas, DrawList& list) {
  for (Graphic* g : graphicsInDrawOrder(canvas)) {
    Clip clip;
    for (const SceneObject* o = g->object().parent(); o; o = o->parent()) {
      const RectMask* mask = o->getComponent<RectMask>();
      const RectTransform* rt = o->getComponent<RectTransform>();
      if (!mask || !mask->enabled() || !rt)
        continue;
      const auto corners = rt->screenCorners();
      const Rect r = bounds(corners.data(), 4);
      if (!clip.active) {
        clip = {true, r};
      } else {
        const float x0 = std::max(r.x, clip.pixels.x), y0 = std::max(r.y, clip.pixels.y);
        const float x1 = std::min(r.x + r.width, clip.pixels.x + clip.pixels.width);
        const float y1 = std::min(r.y + r.height, clip.pixels.y + clip.pixels.height);
        clip.pixels = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      }
    }
    if (const auto* image = dynamic_cast<const Image*>(g))
      addImage(*image, clip, list);
    else if (const auto* text = dynamic_cast<const Text*>(g))
      addText(*text, text->object().lossyScale().x, clip, list);
  }
}

void CanvasRenderer::addImage(const Image& image, const Clip& clip, DrawList& list) {
  const Color color = image.drawColor();
  if (color.a <= 0)
    return;
  UiMesh mesh;
  image.populate(mesh);
  if (mesh.vertices.empty())
    return;
  const Sprite* sprite = image.sprite().get();
  DrawState state;
  state.texture = sprite && sprite->texture ? sprite->texture.get() : nullptr;
  const UvRect whole = sprite ? spriteUv(*sprite) : UvRect{};
  const Mat4 world = image.object().worldMatrix();
  auto toScreen = [&](Vec2 p) { return world.transformPoint({p.x, p.y, 0}).xy(); };
  const Rect* cut = clip.active ? &clip.pixels : nullptr;
  list.beginItem(state, {});
  const auto& v = mesh.vertices;
  if (mesh.looseTriangles == 0) {
    for (std::size_t i = 0; i + 5 < v.size(); i += 6) {
      const UiVertex& bl = v[i];
      const UiVertex& tr = v[i + 2];
      Vec2 corners[4] = {toScreen(bl.position), toScreen({tr.position.x, bl.position.y}),
                         toScreen(tr.position), toScreen({bl.position.x, tr.position.y})};
      const Vec2 low = inSprite(whole, bl.uv), high = inSprite(whole, tr.uv);
      clippedQuad(list, corners, {low.x, high.y, high.x, low.y}, color, cut);
    }
    return;
  }
  // Round shapes and radial fills: each triangle as a quad whose last corner repeats.
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vec2 corners[4] = {toScreen(v[i].position), toScreen(v[i + 1].position),
                             toScreen(v[i + 2].position), toScreen(v[i + 2].position)};
    if (cut && !overlaps(bounds(corners, 4), *cut))
      continue;
    const Vec2 uvs[4] = {inSprite(whole, v[i].uv), inSprite(whole, v[i + 1].uv),
                         inSprite(whole, v[i + 2].uv), inSprite(whole, v[i + 2].uv)};
    list.quad(corners, uvs, color);
  }
}

void CanvasRenderer::addText(const Text& text, float pixelsPerUnit, const Clip& clip,
                             DrawList& list) {
  const std::shared_ptr<Font> main = font(text.font().empty() ? DEFAULT_FONT : text.font());
  const std::shared_ptr<Font> icons = font(ICON_FONT);
  if (!main || pixelsPerUnit <= 0)
    return;
  std::vector<const Texture*> textures;
  const ScaledFont mainFont(*main, pixelsPerUnit, textures);
  std::optional<ScaledFont> iconFont;
  if (icons)
    iconFont.emplace(*icons, pixelsPerUnit, textures);
  const auto glyphs = text.layout(mainFont, iconFont ? &*iconFont : nullptr);
  Color multiplier = text.tint();
  multiplier.a *= CanvasGroup::alphaAt(text.object());
  const Mat4 world = text.object().worldMatrix();
  auto toScreen = [&](float x, float y) { return world.transformPoint({x, y, 0}).xy(); };
  const Rect* cut = clip.active ? &clip.pixels : nullptr;
  const Texture* current = nullptr;
  bool begun = false;
  for (const Text::PlacedGlyph& g : glyphs) {
    const Texture* texture = textures[static_cast<std::size_t>(g.texture)];
    if (!begun || texture != current) {
      DrawState state;
      state.texture = texture;
      list.beginItem(state, {});
      current = texture;
      begun = true;
    }
    const Rect& q = g.quad;
    Vec2 corners[4] = {toScreen(q.x, q.y), toScreen(q.x + q.width, q.y),
                       toScreen(q.x + q.width, q.y + q.height), toScreen(q.x, q.y + q.height)};
    const UvRect uv{g.uv.x, g.uv.y, g.uv.x + g.uv.width, g.uv.y + g.uv.height};
    clippedQuad(list, corners, uv, times(g.color, multiplier), cut);
  }
}

}  // namespace engine::ui
