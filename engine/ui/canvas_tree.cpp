/*
 * Flattens the hierarchy under a root into an array, depth first, where a node's end index lets a
 * pass step over its whole subtree. A layout pass first refreshes that array, then runs the
 * vertical layouts backwards, then works out rectangles forwards. RectTransform::settingsVersion()
 * ties the steps together: stored copies of it tell whether a layout or the set of rectangles
 * still stands. Rebuilding discards those copies along with the nodes, so everything is worked out
 * afresh.
 */
#include "engine/ui/canvas_tree.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine::ui {

CanvasTree::CanvasTree(SceneObject& root) : root_(&root) {}

CanvasTree::~CanvasTree() = default;

namespace {

constexpr std::uint64_t NEVER = ~std::uint64_t{0};  // a settings version never reached

std::array<float, 8> settingsOf(const VerticalLayoutGroup& g) {
  // Flags become 1 or 0 so that one array comparison covers every setting.
  return {g.padding.left,   g.padding.right,
          g.padding.top,    g.padding.bottom,
          g.spacing,        g.controlChildWidth ? 1.0f : 0.0f,
          g.childAlignment, g.fitHeight ? 1.0f : 0.0f};
}

}  // namespace

bool CanvasTree::refresh() {
  checked = true;
  if (!nodes_.empty()) {
    bool same = true;
    // Must run forwards and stop at the first mismatch, since a node's object may be read only
    // after its parent matched.
    for (std::size_t i = 0; i < nodes_.size() && same; ++i)
      same = nodeMatches(i);
    if (same)
      return false;
  }
  rebuild();
  return true;
}

// A node's object was vouched for by its parent's children list before it is read, so a freed
// object is never touched: its parent's list no longer names it.
bool CanvasTree::nodeMatches(std::size_t index) const {
  const Node& n = nodes_[index];
  const SceneObject& o = *n.object;
  const auto& children = o.children();
  // Equal child counts keep the loop below inside this node's subtree, as it takes one step
  // through nodes_ per child.
  if (o.liveness().get() != n.life || o.components().size() != n.componentCount ||
      children.size() != n.childCount)
    return false;
  std::size_t c = index + 1;
  for (const SceneObject* child : children) {
    if (child != nodes_[c].object)
      return false;
    // Jumps to the next sibling: if the first child is node 1 with end 4, the second is node 4.
    c = nodes_[c].end;
  }
  return true;
}

void CanvasTree::rebuild() {
  nodes_.clear();
  graphics_.clear();
  groups_.clear();
  layouts_.clear();
  add(*root_, -1);
  // Renderer serials start at 1, so 0 matches none and the next drawing treats every node as
  // stale.
  drawnBy = 0;
  rectsVersion_ = NEVER;
  drawnRectsVersion = NEVER;
  ++rebuilds_;
}

void CanvasTree::add(SceneObject& object, int parent) {
  const auto index = static_cast<std::uint32_t>(nodes_.size());
  Node n;
  n.object = &object;
  n.identity = object.liveness();
  n.life = n.identity.get();
  n.parent = parent;
  n.childCount = static_cast<std::uint32_t>(object.children().size());
  n.componentCount = static_cast<std::uint32_t>(object.components().size());
  n.groupBegin = static_cast<std::uint32_t>(groups_.size());
  n.graphicBegin = static_cast<std::uint32_t>(graphics_.size());
  // The one place components are cast: when the hierarchy changed.
  for (const auto& component : object.components()) {
    Component* c = component.get();
    // The first rectangle, mask and layout win; graphics and groups are all kept.
    if (auto* rt = dynamic_cast<RectTransform*>(c); rt && !n.rect)
      n.rect = rt;
    else if (auto* g = dynamic_cast<Graphic*>(c))
      graphics_.push_back({g, nullptr, 0, false, false, {}});
    else if (auto* mask = dynamic_cast<RectMask*>(c); mask && !n.mask)
      n.mask = mask;
    else if (auto* group = dynamic_cast<CanvasGroup*>(c))
      groups_.push_back(group);
    else if (auto* layout = dynamic_cast<VerticalLayoutGroup*>(c); layout && !n.layoutGroup)
      n.layoutGroup = layout;
  }
  // Counted before the children are added, so each node's groups and graphics form one contiguous
  // range.
  n.groupCount = static_cast<std::uint32_t>(groups_.size()) - n.groupBegin;
  n.graphicCount = static_cast<std::uint32_t>(graphics_.size()) - n.graphicBegin;
  // A layout that is inactive during the rebuilding pass is skipped there; NEVER still makes it
  // run once it is active.
  if (n.layoutGroup)
    layouts_.push_back({index, {}, {}, NEVER});
  nodes_.push_back(std::move(n));
  for (SceneObject* child : object.children())
    add(*child, static_cast<int>(index));
  // Found again by index because the recursion may have reallocated nodes_. A node 0 with two leaf
  // children gets end 3.
  nodes_[index].end = static_cast<std::uint32_t>(nodes_.size());
}

bool CanvasTree::activeInTree(std::size_t index) const {
  const Node& n = nodes_[index];
  if (!n.life->alive || !n.object->activeSelf())
    return false;
  // The root asks activeInHierarchy, so inactive objects above the canvas count too.
  return n.parent < 0 ? n.object->activeInHierarchy()
                      : activeInTree(static_cast<std::size_t>(n.parent));
}

void CanvasTree::layout() {
  const bool rebuilt = refresh();
  runLayouts(rebuilt);
  // Compared after the layouts, so rectangle settings they change are applied in this same pass.
  if (rebuilt || RectTransform::settingsVersion() != rectsVersion_)
    syncAll();
}

// Deepest first: a node's descendants come after it, so backwards every list is laid out
// before the list around it sums its rows. A list runs again only when its rows, its settings
// or some rectangle changed.
void CanvasTree::runLayouts(bool rebuilt) {
  for (auto it = layouts_.rbegin(); it != layouts_.rend(); ++it) {
    LayoutRun& run = *it;
    if (!activeInTree(run.node))
      continue;
    const Node& n = nodes_[run.node];
    rows_.clear();
    // Stepping by end visits direct children only; grandchildren are never rows of this list.
    for (std::uint32_t c = run.node + 1; c < n.end; c = nodes_[c].end) {
      const Node& child = nodes_[c];
      if (child.rect && child.life->alive && child.object->activeSelf())
        rows_.push_back(child.rect);
    }
    const auto settings = settingsOf(*n.layoutGroup);
    if (!rebuilt && run.version == RectTransform::settingsVersion() && run.rows == rows_ &&
        run.settings == settings)
      continue;
    n.layoutGroup->layoutRows(rows_);
    run.rows = rows_;
    run.settings = settings;
    // Read after the run, so its own changes alone do not make it run again.
    run.version = RectTransform::settingsVersion();
  }
}

// Parents first, so each element is placed in its parent's final rectangle.
void CanvasTree::syncAll() {
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    Node& n = nodes_[i];
    if (n.rect && n.life->alive)
      n.rect->syncIn(parentRect(i));
    updateRect(i);
  }
  rectsVersion_ = RectTransform::settingsVersion();
}

Rect CanvasTree::parentRect(std::size_t index) const {
  const Node& n = nodes_[index];
  // Relies on the parent's ownRect being up to date, hence the parents-first order.
  if (n.parent >= 0)
    return nodes_[static_cast<std::size_t>(n.parent)].ownRect;
  return n.rect ? n.rect->parentRect() : Rect{};
}

const Rect& CanvasTree::updateRect(std::size_t index) {
  Node& n = nodes_[index];
  // A node without a RectTransform gets a default Rect, and its children are placed in that.
  n.ownRect = n.rect ? n.rect->rectIn(parentRect(index)) : Rect{};
  return n.ownRect;
}

}  // namespace engine::ui
