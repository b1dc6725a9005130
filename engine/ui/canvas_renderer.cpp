#include "engine/ui/canvas_renderer.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

using Node = CanvasTree::Node;

std::uint64_t nextSerial = 1;

Vec2 apply(const Mat4& m, Vec2 p) {
  return {m.m[0] * p.x + m.m[4] * p.y + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[13]};
}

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

// The screen box of an own-space rectangle.
Rect screenBox(const Mat4& world, const Rect& r) {
  const Vec2 corners[4] = {apply(world, {r.x, r.y}), apply(world, {r.x + r.width, r.y}),
                           apply(world, {r.x + r.width, r.y + r.height}),
                           apply(world, {r.x, r.y + r.height})};
  return bounds(corners, 4);
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

ScreenClip intersect(const ScreenClip& clip, const Rect& r) {
  if (!clip.active)
    return {true, r};
  const Rect& c = clip.pixels;
  const float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
  const float x1 = std::min(r.x + r.width, c.x + c.width);
  const float y1 = std::min(r.y + r.height, c.y + c.height);
  return {true, {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)}};
}

// The masks above a root canvas (normally none).
ScreenClip clipAbove(const SceneObject& root) {
  ScreenClip clip;
  for (const SceneObject* o = root.parent(); o; o = o->parent()) {
    const RectMask* mask = o->getComponent<RectMask>();
    const RectTransform* rt = o->getComponent<RectTransform>();
    if (mask && mask->enabled() && rt) {
      const auto corners = rt->screenCorners();
      clip = intersect(clip, bounds(corners.data(), 4));
    }
  }
  return clip;
}

Color times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A screen-aligned rectangle cut to `clip`, its texture coordinates cut in proportion.
void clippedQuad(DrawList& list, const Vec2 c[4], const Vec2 uv[4], Color color, const Rect& clip) {
  const Rect r = bounds(c, 4);
  const float x0 = std::max(r.x, clip.x), x1 = std::min(r.x + r.width, clip.x + clip.width);
  const float y0 = std::max(r.y, clip.y), y1 = std::min(r.y + r.height, clip.y + clip.height);
  if (x0 >= x1 || y0 >= y1)
    return;
  // Corner 0 and corner 2 are opposite, whichever way the element is flipped.
  const float dx = c[2].x - c[0].x, dy = c[2].y - c[0].y;
  auto u = [&](float x) { return lerp(uv[0].x, uv[2].x, dx != 0 ? (x - c[0].x) / dx : 0); };
  auto v = [&](float y) { return lerp(uv[0].y, uv[2].y, dy != 0 ? (y - c[0].y) / dy : 0); };
  const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  const Vec2 uvs[4] = {{u(x0), v(y0)}, {u(x1), v(y0)}, {u(x1), v(y1)}, {u(x0), v(y1)}};
  list.quad(corners, uvs, color);
}

// One graphic's picture at its world transform, cut to `cut` when it crosses a mask's edge.
void addGeometry(DrawList& list, const UiGeometry& geometry, const Mat4& world, Color color,
                 Color tint, const Rect* cut) {
  const Color own{tint.r, tint.g, tint.b, color.a};
  const bool axisAligned = world.m[1] == 0 && world.m[4] == 0;
  for (const UiBatch& batch : geometry.batches) {
    DrawState state;
    state.texture = batch.texture;
    list.beginItem(state, {});
    const Color multiplier = batch.ownColor ? own : color;
    for (std::uint32_t k = batch.first; k < batch.first + batch.count; ++k) {
      const UiQuad& q = geometry.quads[k];
      const Vec2 corners[4] = {apply(world, q.corners[0]), apply(world, q.corners[1]),
                               apply(world, q.corners[2]), apply(world, q.corners[3])};
      const Color c = times(q.color, multiplier);
      if (!cut)
        list.quad(corners, q.uvs, c);
      else if (q.rectangle && axisAligned)
        clippedQuad(list, corners, q.uvs, c, *cut);
      else if (overlaps(bounds(corners, 4), *cut))
        list.quad(corners, q.uvs, c);  // triangles and turned quads: whole or not at all
    }
  }
}

bool transformChanged(const Node& n, const SceneObject& o) {
  return o.localPosition() != n.position || o.localEulerAngles() != n.euler ||
         o.localScale() != n.scale;
}

// parent × the local transform (position, Euler degrees, scale); without a rotation, which is
// nearly always, the product needs no trigonometry and a quarter of the multiplications.
Mat4 withLocal(const Mat4& parent, Vec3 position, Vec3 euler, Vec3 scale) {
  if (euler != Vec3{})
    return parent * Mat4::trs(position, Quat::fromEuler(euler), scale);
  Mat4 r;
  const float* m = parent.m;
  for (int row = 0; row < 4; ++row) {
    r.m[row] = m[row] * scale.x;
    r.m[4 + row] = m[4 + row] * scale.y;
    r.m[8 + row] = m[8 + row] * scale.z;
    r.m[12 + row] =
        m[row] * position.x + m[4 + row] * position.y + m[8 + row] * position.z + m[12 + row];
  }
  return r;
}

}  // namespace

CanvasRenderer::CanvasRenderer() : serial_(nextSerial++) {}

Font* CanvasRenderer::font(std::string_view path) {
  for (const auto& [name, f] : fonts_) {
    if (name == path)
      return f.get();
  }
  // Remembered even when missing, so a missing font is logged once, not every frame.
  fonts_.emplace_back(std::string(path), Font::load(path));
  return fonts_.back().second.get();
}

void CanvasRenderer::draw(Renderer& renderer) {
  const Mat4 projection = Mat4::ortho(0, static_cast<float>(renderer.width()), 0,
                                      static_cast<float>(renderer.height()), -1, 1);
  canvasesInDrawOrder(canvases_);
  for (Canvas* canvas : canvases_) {
    const DrawList& list = drawList(*canvas);
    if (!list.items().empty())
      renderer.draw(list, projection, true);
  }
}

const DrawList& CanvasRenderer::drawList(Canvas& canvas) {
  stats_ = {};
  CanvasTree& tree = canvas.tree();
  if (update(tree)) {
    emit(tree);
    tree.drawnBy = serial_;
    stats_.listsBuilt = 1;
  }
  stats_.quads = static_cast<int>(tree.drawList().quadCount());
  return tree.drawList();
}

bool CanvasRenderer::update(CanvasTree& tree) {
  auto& nodes = tree.nodes();
  bool changed = false;
  if (nodes.empty())
    tree.rebuild();
  if (tree.drawnBy != serial_) {
    for (Node& n : nodes)
      n.stale = true;
    changed = true;
  }
  Pass pass;
  pass.checkHierarchy = !tree.checked;
  tree.checked = false;
  // While no rectangle setting changed since the layout pass worked them all out, they stand;
  // and unless that pass worked them out since the last drawing, they are as drawn.
  pass.workOutRects = RectTransform::settingsVersion() != tree.rectsVersion();
  pass.compareRects = pass.workOutRects || tree.rectsVersion() != tree.drawnRectsVersion;
  pass.looksChanged = Graphic::looksVersion() != tree.drawnLooks;
  tree.drawnLooks = Graphic::looksVersion();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    Node& n = nodes[i];
    // A hidden subtree is skipped, not looked at: it is looked at again when it shows.
    const bool visible =
        n.life->alive && n.object->activeSelf() && (n.parent >= 0 || n.object->activeInHierarchy());
    changed = changed || visible != n.visible;
    n.visible = visible;
    if (!visible) {
      n.stale = true;
      i = n.end - 1;
      continue;
    }
    if (pass.checkHierarchy && !tree.nodeMatches(i)) {
      // The hierarchy changed: find the nodes again and look at everything from the top.
      tree.rebuild();
      changed = true;
      i = static_cast<std::size_t>(-1);
      continue;
    }
    changed = updateNode(tree, i, pass) || changed;
  }
  tree.drawnRectsVersion = tree.rectsVersion();
  // Rebuilt here or by a layout pass since the last drawing.
  stats_.treeRebuilds = tree.rebuilds() - tree.drawnRebuilds;
  tree.drawnRebuilds = tree.rebuilds();
  return changed || stats_.treeRebuilds > 0;
}

bool CanvasRenderer::updateNode(CanvasTree& tree, std::size_t index, const Pass& pass) {
  auto& nodes = tree.nodes();
  Node& n = nodes[index];
  const Node* p = n.parent >= 0 ? &nodes[static_cast<std::size_t>(n.parent)] : nullptr;
  n.forced = n.stale || (p && p->forced);
  n.stale = false;
  updateWorld(n, p);

  float alpha = p ? p->alpha : CanvasGroup::alphaAt(*n.object);
  if (p) {
    const auto& groups = tree.groups();
    for (std::uint32_t g = n.groupBegin; g < n.groupBegin + n.groupCount; ++g) {
      if (groups[g]->enabled())
        alpha *= groups[g]->alpha();
    }
  }
  bool changed = alpha != n.alpha;
  n.alpha = alpha;

  if (pass.workOutRects || n.forced)
    tree.updateRect(index);
  bool rectChanged = n.forced;
  if (pass.compareRects || n.forced) {
    rectChanged = rectChanged || n.ownRect != n.drawnRect;
    n.drawnRect = n.ownRect;
  }
  const bool clipped = updateClip(n, p, rectChanged);
  const bool moved = rectChanged || n.worldChanged || clipped;
  return updateGraphics(tree, n, moved, pass) || clipped || n.clipChanged || changed;
}

void CanvasRenderer::updateWorld(Node& n, const Node* p) {
  const SceneObject& o = *n.object;
  bool world = n.forced;
  if (!p) {
    // The root: its own world matrix, whatever holds the canvas.
    const Mat4 m = o.worldMatrix();
    world = world || !std::equal(m.m, m.m + 16, n.world.m);
    n.world = m;
    n.pixelsPerUnit = o.lossyScale().x;
    n.worldChanged = world;
    return;
  }
  if (n.forced || transformChanged(n, o)) {
    n.position = o.localPosition();
    n.euler = o.localEulerAngles();
    n.scale = o.localScale();
    world = true;
  }
  world = world || p->worldChanged;
  if (world) {
    n.world = withLocal(p->world, n.position, n.euler, n.scale);
    n.pixelsPerUnit = p->pixelsPerUnit * n.scale.x;
  }
  n.worldChanged = world;
}

// Answers whether the clip of the node's own graphics changed; n.clipChanged tells whether its
// children's did.
bool CanvasRenderer::updateClip(Node& n, const Node* parent, bool rectChanged) {
  // A mask clips what lies under it, not its own element's graphics. Clips are worked out
  // again only below a change.
  bool changed = false;
  if (n.forced || (parent && parent->clipChanged) || (!parent && n.worldChanged)) {
    const ScreenClip clip = parent ? parent->childClip : clipAbove(*n.object);
    changed = clip != n.clip;
    n.clip = clip;
  }
  const bool masking = n.mask && n.rect && n.mask->enabled();
  n.clipChanged = false;
  if (!changed && masking == n.masking && !(masking && (n.worldChanged || rectChanged)) &&
      !n.forced)
    return false;
  n.masking = masking;
  if (masking)
    n.maskPixels = screenBox(n.world, n.ownRect);
  const ScreenClip childClip = masking ? intersect(n.clip, n.maskPixels) : n.clip;
  n.clipChanged = n.forced || childClip != n.childClip;
  n.childClip = childClip;
  return changed;
}

// `moved`: the node's world, rectangle or clip changed.
bool CanvasRenderer::updateGraphics(CanvasTree& tree, Node& n, bool moved, const Pass& pass) {
  bool changed = false;
  auto& slots = tree.graphics();
  for (std::uint32_t s = n.graphicBegin; s < n.graphicBegin + n.graphicCount; ++s) {
    CanvasTree::GraphicSlot& slot = slots[s];
    // Left out, and nothing could bring it in: its node stayed and no graphic changed. (Being
    // switched on or off changes nothing while it is out.)
    if (slot.culled && !moved && !pass.looksChanged)
      continue;
    Graphic& g = *slot.graphic;
    const bool enabled = g.enabled();
    // Neither moved, nor resized, nor changed: its picture and its screen box stand.
    if (enabled == slot.enabled && g.version() == slot.version && !moved)
      continue;
    changed = true;
    slot.enabled = enabled;
    slot.version = g.version();
    slot.culled = false;
    if (!enabled)
      continue;
    bool rebuilt = false;
    slot.geometry = &g.geometry(n.ownRect, {this, n.pixelsPerUnit}, &rebuilt);
    stats_.geometries += rebuilt ? 1 : 0;
    slot.screenBounds = screenBox(n.world, slot.geometry->bounds);
    slot.culled = n.clip.active && !overlaps(slot.screenBounds, n.clip.pixels);
  }
  return changed;
}

void CanvasRenderer::emit(CanvasTree& tree) {
  DrawList& list = tree.drawList();
  list.clear();
  auto& nodes = tree.nodes();
  const auto& slots = tree.graphics();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& n = nodes[i];
    if (!n.visible) {
      i = n.end - 1;
      continue;
    }
    for (std::uint32_t s = n.graphicBegin; s < n.graphicBegin + n.graphicCount; ++s) {
      const CanvasTree::GraphicSlot& slot = slots[s];
      if (!slot.enabled || !slot.geometry)
        continue;
      const Rect* cut = nullptr;
      if (n.clip.active) {
        // Outside the mask: not drawn at all. Across its edge: cut.
        if (!overlaps(slot.screenBounds, n.clip.pixels))
          continue;
        if (!contains(n.clip.pixels, slot.screenBounds))
          cut = &n.clip.pixels;
      }
      const Color c = slot.graphic->color(), t = slot.graphic->tint();
      const Color color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * n.alpha};
      if (color.a <= 0)
        continue;
      addGeometry(list, *slot.geometry, n.world, color, t, cut);
    }
  }
}

}  // namespace engine::ui
