// Drawable: the base of every component a camera draws (sprites, text, particles). A camera
// draws the drawables whose render layer is in its culling mask.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"

namespace engine {

class Camera;

/// Sorting layers, back to front; unknown names fall back to "Default".
int sortingLayerIndex(std::string_view name);
const char* sortingLayerName(int index);

class Drawable : public Component {
 public:
  /// Appends this component's quads for `camera`.
  virtual void collect(DrawList& list, const Camera& camera) = 0;

  /// Which bit of a camera's culling mask this belongs to (0 to 31).
  int renderLayer() const { return renderLayer_; }
  void setRenderLayer(int layer) { renderLayer_ = layer; }

  int sortingLayer() const { return sortingLayer_; }
  std::string_view sortingLayerName() const;
  void setSortingLayer(std::string_view name) { sortingLayer_ = sortingLayerIndex(name); }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

 protected:
  /// The sort key at this object's world depth.
  SortKey sortKey() const;

 private:
  int renderLayer_ = 0;
  int sortingLayer_ = sortingLayerIndex("Default");
  int sortingOrder_ = 0;
};

}  // namespace engine
