/*
 * Holds the fixed table of sorting layers that drawables use for their sort keys, and the camera's
 * mapping between world and screen. Both point conversions go through the pixel rectangle and its
 * aspect, so they follow the current screen size and viewport, and each undoes the other in x and
 * y for an unrotated camera.
 */
#include "engine/render/camera.h"

#include "engine/core/scene_object.h"
#include "engine/render/drawable.h"
#include "engine/render/screen.h"

namespace engine {

namespace {
// A name's position here is its layer number, and so its drawing order.
constexpr const char* SORTING_LAYERS[] = {"Gradients", "Noise", "Stars",     "Dots",
                                          "Default",   "Pad",   "PlayerHigh"};
constexpr int SORTING_LAYER_COUNT =
    static_cast<int>(sizeof SORTING_LAYERS / sizeof *SORTING_LAYERS);
}  // namespace

int sortingLayerIndex(std::string_view name) {
  for (int i = 0; i < SORTING_LAYER_COUNT; ++i) {
    if (name == SORTING_LAYERS[i])
      return i;
  }
  // This is the position of "Default" in the table and has to move with it.
  return 4;
}

const char* sortingLayerName(int index) {
  return index >= 0 && index < SORTING_LAYER_COUNT ? SORTING_LAYERS[index] : "Default";
}

std::string_view Drawable::sortingLayerName() const {
  return engine::sortingLayerName(sortingLayer_);
}

SortKey Drawable::sortKey() const {
  return {sortingLayer_, sortingOrder_, object().position().z};
}

Rect Camera::pixelRect() const {
  const ScreenSize screen = screenSize();
  return {viewport_.x * screen.width, viewport_.y * screen.height, viewport_.width * screen.width,
          viewport_.height * screen.height};
}

float Camera::aspect() const {
  // An empty viewport yields 1, which avoids a division by zero.
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::viewProjection() const {
  const float halfHeight = orthographicSize_;
  const float halfWidth = halfHeight * aspect();
  // Everything from 10000 units in front of the camera to 10000 behind is inside the view.
  const Mat4 projection =
      Mat4::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, -10000, 10000);
  // The object's scale is left out, so scaling a camera's object does not zoom its view.
  const Mat4 view = Mat4::trs(object().position(), object().rotation(), {1, 1, 1}).affineInverse();
  return projection * view;
}

Vec3 Camera::screenToWorldPoint(Vec2 screen, float z) const {
  const Rect r = pixelRect();
  // Maps the viewport to -1..1: with r.x = 0 and a width of 1080, pixel 810 gives 0.5, halfway
  // from the centre to the right edge.
  const float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0;
  const float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0;
  const Vec3 local{nx * orthographicSize_ * aspect(), ny * orthographicSize_, 0};
  Vec3 world = object().rotation().rotate(local) + object().position();
  world.z = z;
  return world;
}

Vec2 Camera::worldToScreenPoint(Vec3 world) const {
  const Vec3 local = object().rotation().inverse().rotate(world - object().position());
  const Rect r = pixelRect();
  const float nx = local.x / (orthographicSize_ * aspect());
  const float ny = local.y / orthographicSize_;
  return {r.x + (nx + 1) * 0.5f * r.width, r.y + (ny + 1) * 0.5f * r.height};
}

}  // namespace engine
