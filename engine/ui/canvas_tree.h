// CanvasTree: what the UI keeps of one root canvas between frames. Its objects in drawing order
// (depth first, siblings in order), each with the UI components found on it, are compared with
// the scene at every pass and found again only when objects were added, removed, reordered or
// given components; so a pass over a canvas where nothing changed looks at each object once,
// casts nothing and builds nothing. The layout pass runs here; the canvas renderer keeps its
// drawing state in the same nodes. Private to engine/ui.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/draw_list.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace engine::ui {

class CanvasGroup;
class Graphic;
class RectMask;
class RectTransform;
class VerticalLayoutGroup;
struct UiGeometry;

/// A screen rectangle that clips, or none.
struct ScreenClip {
  bool active = false;
  Rect pixels;
  bool operator==(const ScreenClip&) const = default;
};

class CanvasTree {
 public:
  /// One graphic of a node, with what the renderer last drew of it.
  struct GraphicSlot {
    Graphic* graphic = nullptr;
    const UiGeometry* geometry = nullptr;  ///< valid after the renderer's pass
    std::uint32_t version = 0;
    bool enabled = false;
    bool culled = false;  ///< drawn, and wholly outside its clip when last looked at
    Rect screenBounds;    ///< the geometry's box in screen pixels
  };

  // Laid out by use: the first 64 bytes are all that a pass over an unchanged node reads, the
  // transform comes next, the rest only when something changed.
  struct alignas(64) Node {
    SceneObject* object = nullptr;
    // The object's identity, held by `identity`: while it says alive, the object and its
    // components have not been freed.
    const Liveness* life = nullptr;
    std::uint32_t end = 0;  // one past the last descendant
    int parent = -1;
    std::uint32_t childCount = 0;
    std::uint32_t componentCount = 0;
    std::uint32_t graphicBegin = 0, graphicCount = 0;  // into graphics()
    std::uint32_t groupBegin = 0, groupCount = 0;      // into groups()
    // The renderer's pass.
    bool visible = false;
    bool stale = true;  // skipped while hidden (or new): everything is looked at again
    bool forced = false;
    bool worldChanged = false;
    bool clipChanged = false;  // childClip changed in this pass

    Vec3 position, euler, scale;  // the local transform the world matrix was made from
    float pixelsPerUnit = 1;      // the object's lossy x scale: screen pixels per canvas unit
    float alpha = 1;
    RectTransform* rect = nullptr;
    RectMask* mask = nullptr;

    Mat4 world;

    VerticalLayoutGroup* layoutGroup = nullptr;
    std::shared_ptr<const Liveness> identity;  // a new object never shares it
    Rect ownRect;     // the element's rectangle as last worked out (either pass)
    Rect drawnRect;   // ownRect as the renderer last drew it
    Rect maskPixels;  // the mask's screen box
    bool masking = false;
    ScreenClip clip;       // what clips this node's graphics (the masks above it)
    ScreenClip childClip;  // what clips its children (its own mask too)
  };

  explicit CanvasTree(SceneObject& root);
  ~CanvasTree();
  CanvasTree(const CanvasTree&) = delete;
  CanvasTree& operator=(const CanvasTree&) = delete;

  /// Compares the hierarchy under the root with the nodes and finds them again when it
  /// differs; true when it did.
  bool refresh();
  /// True when node `index` still has the components and the children it had (its own
  /// identity was checked by its parent's). Passes that skip hidden subtrees check as they go.
  bool nodeMatches(std::size_t index) const;
  /// Finds the nodes again.
  void rebuild();
  /// Runs the vertical layouts whose rows or settings changed (deepest first), then, when any
  /// rectangle may have moved, re-anchors every element, parents first.
  void layout();
  /// Works out node `index`'s rectangle (its parent's done first) into its ownRect.
  const Rect& updateRect(std::size_t index);
  /// RectTransform::settingsVersion() when every node's ownRect was last worked out.
  std::uint64_t rectsVersion() const { return rectsVersion_; }
  /// rectsVersion() when the renderer last compared the rectangles with what it drew.
  std::uint64_t drawnRectsVersion = 0;
  /// Set by refresh(): the nodes were checked against the hierarchy since the renderer last
  /// cleared it. A node whose object is alive can always be read (its Liveness is held), so
  /// the renderer checks the hierarchy itself only when no layout pass did.
  bool checked = false;
  /// Graphic::looksVersion() when the renderer last looked at the graphics.
  std::uint32_t drawnLooks = 0;
  /// rebuilds() when the renderer last drew.
  int drawnRebuilds = 0;

  std::vector<Node>& nodes() { return nodes_; }
  std::vector<GraphicSlot>& graphics() { return graphics_; }
  const std::vector<CanvasGroup*>& groups() const { return groups_; }
  /// The canvas's draw list as the renderer last built it, and which renderer that was.
  DrawList& drawList() { return drawList_; }
  std::uint64_t drawnBy = 0;
  /// How many times the nodes were found again.
  int rebuilds() const { return rebuilds_; }

 private:
  // What a vertical layout last laid out, so an unchanged one is not run again.
  struct LayoutRun {
    std::uint32_t node = 0;
    std::vector<RectTransform*> rows;
    std::array<float, 8> settings{};
    std::uint64_t version = 0;
  };
  Rect parentRect(std::size_t index) const;
  void add(SceneObject& object, int parent);
  bool activeInTree(std::size_t index) const;
  void runLayouts(bool rebuilt);
  void syncAll();

  SceneObject* root_;
  std::vector<Node> nodes_;
  std::vector<GraphicSlot> graphics_;
  std::vector<CanvasGroup*> groups_;
  std::vector<LayoutRun> layouts_;    // nodes with a vertical layout, in tree order
  std::vector<RectTransform*> rows_;  // scratch for a layout's rows
  std::uint64_t rectsVersion_ = 0;
  DrawList drawList_;
  int rebuilds_ = 0;
};

}  // namespace engine::ui
