/*
 * Keeps a dot and its glow in step as two sibling objects under one parent. The constructor makes
 * both from templates, and each later call changes the dot first and then repeats the change on
 * the glow, since nothing is inherited between siblings. Every access goes through a handle that
 * is tested first, so a call made after either object has gone skips that part. A dot ends through
 * explode(), explodeFail() or removeFromParent(), and only the last of these destroys the glow
 * here.
 */
#include "game/visual/scrolling_dot.h"

#include <utility>

#include "engine/core/object_templates.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/device.h"

namespace game {

namespace {

/// Sorting orders within a dot: the glow beneath, the dot, the diamond above.
constexpr int GLOW_ORDER = 0;
constexpr int DOT_ORDER = 1;
/// Local z of every part of a dot.
constexpr float DOT_Z = 100;

/// An instance of `path` under `parent` named `name`, at local z 100 with `order`, showing the
/// atlas sprite `spriteName` when the atlas is loaded; an empty handle when there is no such
/// template (logged by the templates).
engine::Ref<engine::SceneObject> makePart(engine::SceneObject& parent, const char* path,
                                          const std::string& name, const std::string& spriteName,
                                          int order) {
  engine::SceneObject* object = engine::instantiate(path, &parent);
  if (!object)
    return {};
  object->setName(name);
  object->setLocalPosition({0, 0, DOT_Z});
  if (auto* sprite = object->getComponent<engine::SpriteRenderer>()) {
    if (AssetLoader::scrollElementsAtlas) {
      // A name the atlas doesn't have leaves the template's own picture in place.
      if (auto picture = AssetLoader::scrollElementsAtlas->sprite(spriteName))
        sprite->setSprite(std::move(picture));
    }
    sprite->setSortingOrder(order);
  }
  return object->ref();
}

}  // namespace

ScrollingDot::ScrollingDot(engine::SceneObject& parent, const std::string& textureName,
                           const std::string& glowTextureName)
    : GridNode(0, 0) {
  id = nextNodeId++;
  type = ElementType::DOT;
  name = "ScrollingDot" + textureName;
  // Must come before the scale factor is read and before makePart() looks for the atlas.
  AssetLoader::initialize();
  baseScale = AssetLoader::newAssetScaleFactor * 1.15f;
  usePerspectiveShader = Device::getDeviceTier() == DeviceTier::DeviceHighEnd;
  const char* path =
      usePerspectiveShader ? GRID_ELEMENT_TEMPLATE : GRID_ELEMENT_NO_PERSPECTIVE_TEMPLATE;
  sceneObject = makePart(parent, path, name, textureName, DOT_ORDER);
  // Runs after makePart() because the rectangle comes from the sprite assigned there.
  if (engine::SpriteRenderer* s = sprite(); s && usePerspectiveShader)
    setAtlasPosition(*s);
  // The glow uses the plain template on every tier, so it needs no atlas rectangle.
  glow = makePart(parent, GRID_ELEMENT_NO_PERSPECTIVE_TEMPLATE, name + "-Glow", glowTextureName,
                  GLOW_ORDER);
}

void ScrollingDot::setAtlasPosition(engine::SpriteRenderer& renderer) {
  if (const auto& picture = renderer.sprite()) {
    const engine::Rect& r = picture->rect;
    renderer.setMaterialVector("_AtlasPosition", {r.x, r.y, r.width, r.height});
  }
}

void ScrollingDot::setScale(float xScale, float yScale) {
  const engine::Vec3 scale{baseScale * xScale, baseScale * yScale, 1};
  if (engine::SceneObject* o = sceneObject.get())
    o->setLocalScale(scale);
  if (engine::SceneObject* g = glow.get())
    g->setLocalScale(scale);
}

void ScrollingDot::setPosition(float x, float y) {
  GridElement::setPosition(x, y);
  // Only x and y are shared; z is read back from the glow so that its depth survives the move.
  if (engine::SceneObject* g = glow.get())
    g->setLocalPosition({x, y, g->localPosition().z});
}

void ScrollingDot::setAlpha(float alpha) {
  GridNode::setAlpha(alpha);
  if (engine::SpriteRenderer* g = glowSprite())
    g->setAlpha(alpha);
}

void ScrollingDot::removeFromParent() {
  GridNode::removeFromParent();
  // Destroying the dot's object would not take the glow along, as it is not a child of it.
  if (engine::SceneObject* g = glow.get())
    g->destroy();
}

void ScrollingDot::explode(float duration, Direction direction, std::function<void()> closure) {
  engine::SceneObject* o = sceneObject.get();
  if (!o) {
    if (closure)
      closure();
    return;
  }
  // The closure hangs on this tween alone, the longest of the set, so it runs once and after the
  // fades. With a duration of 0.6 the growth ends at 0.6, the fade at 0.4 and the drift at 0.3.
  // The target scale is absolute and does not include baseScale.
  engine::tween::localScale(*o, {5, 5, 1}, duration).onComplete([closure = std::move(closure)] {
    if (closure)
      closure();
  });
  if (engine::SpriteRenderer* s = sprite())
    engine::fadeTo(*s, 0, duration / 1.5f);
  // The move is relative, so the dot drifts from wherever it was when it was hit; directions
  // without a drift start no move tween.
  if (const float drift = explosionDrift(direction); drift != 0)
    engine::tween::localMove(*o, {drift, 0, 0}, duration * 0.5f).setRelative();
  if (engine::SceneObject* g = glow.get()) {
    engine::tween::localScale(*g, {5, 5, 1}, duration);
    if (engine::SpriteRenderer* gs = glowSprite())
      engine::fadeTo(*gs, 0, duration / 1.5f);
  }
}

void ScrollingDot::setOverlayColor(engine::Color color) {
  if (engine::SpriteRenderer* s = sprite())
    s->setColor(color);
  if (engine::SpriteRenderer* g = glowSprite())
    g->setColor(color);
}

void ScrollingDot::explodeFail(float duration, std::function<void()> closure) {
  if (!sceneObject.alive()) {
    if (closure)
      closure();
    return;
  }
  if (engine::SpriteRenderer* s = sprite())
    engine::fadeTo(*s, 0, duration / 1.5f);
  if (engine::SpriteRenderer* g = glowSprite())
    engine::fadeTo(*g, 0, duration / 1.5f);
}

}  // namespace game
