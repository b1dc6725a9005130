// Raycaster: the UI hit test. Answers the graphics under a screen point, front to back:
// canvases by sorting order (highest first), then within a canvas the later-drawn first.
// Inactive objects, disabled graphics, graphics that are not raycast targets, subtrees of a
// CanvasGroup that does not block raycasts, and points outside an enclosing RectMask are
// skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

struct RaycastResult {
  SceneObject* object = nullptr;  ///< valid until the end of the frame
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  /// The object's tag ("IgnoreSwipe", ...).
  const std::string& tag() const;
};

class Raycaster {
 public:
  /// Every hit under `screenPoint` (pixels, origin bottom-left), front first.
  std::vector<RaycastResult> raycastAll(Vec2 screenPoint) const;
  /// True when any hit carries `tag`.
  bool anyTagged(Vec2 screenPoint, const std::string& tag) const;
};

/// The canvases of the active and persistent scenes that are active, back to front.
std::vector<Canvas*> canvasesInDrawOrder();
/// The same into `out` (its storage reused).
void canvasesInDrawOrder(std::vector<Canvas*>& out);
/// The graphics of one canvas in the order they are drawn (depth-first, siblings in order).
std::vector<Graphic*> graphicsInDrawOrder(const Canvas& canvas);

}  // namespace engine::ui
