/*
 * Adds an optional diamond to a scrolling dot. The diamond is a separate scene object under the
 * dot's parent, not a child of the dot, so it inherits nothing from it. Each override therefore
 * lets ScrollingDot handle the dot and then repeats the change on the diamond, with its own
 * factors, if the diamond is alive. Before activateDiamond(), or once the diamond is destroyed,
 * only the dot's part remains.
 */
#include "game/visual/front_dot.h"

#include <utility>

#include "engine/core/object_templates.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/asset_loader.h"
#include "game/visual/dimensions.h"
#include "game_asset_names.h"

namespace game {

namespace {

constexpr int DIAMOND_ORDER = 2;
constexpr float DIAMOND_Z = 100;

/// `value` limited to [low, high], low winning when the two cross (a mirrored dot's negative
/// width), where std::clamp would be undefined.
float clampOrLow(float value, float low, float high) {
  return value < low ? low : (value > high ? high : value);
}

}  // namespace

FrontDot::FrontDot(engine::SceneObject& parentObject)
    : ScrollingDot(parentObject, asset_names::scroll_elements::KICK,
                   asset_names::scroll_elements::KICK_GLOW),
      parent(&parentObject) {}

void FrontDot::activateDiamond() {
  engine::SceneObject* under = parent.get();
  if (!sceneObject.alive() || diamond.alive() || !under)
    return;
  engine::SceneObject* object = engine::instantiate(GRID_ELEMENT_NO_PERSPECTIVE_TEMPLATE, under);
  if (!object)
    return;
  object->setName("Diamond");
  // A quarter of the player ring's radius: 110 pixels give 27.5, or 0.275 world units.
  diamondOffset = Dimensions::pixelToWorldCoordinates(Dimensions::playerRadius() * 0.25f);
  // The diamond starts at the parent's origin and joins the dot at the next setPosition(), which
  // keeps this z.
  object->setLocalPosition({0, 0, DIAMOND_Z});
  if (auto* sprite = object->getComponent<engine::SpriteRenderer>()) {
    if (AssetLoader::scrollElementsAtlas) {
      if (auto picture =
              AssetLoader::scrollElementsAtlas->sprite(asset_names::scroll_elements::DIAMOND))
        sprite->setSprite(std::move(picture));
    }
    sprite->setSortingOrder(DIAMOND_ORDER);
    if (usePerspectiveShader)
      setAtlasPosition(*sprite);
  }
  diamond = object->ref();
  _isDiamond = true;
}

void FrontDot::setScale(float xScale, float yScale) {
  ScrollingDot::setScale(baseScale * xScale, baseScale * yScale);
  if (engine::SceneObject* d = diamond.get()) {
    // With baseScale 0.5 and both scales 2, the width is 1 and the height would be 1.5, so it is
    // cut to 1. The dot gets 0.5 × 2 = 1 passed on, and ScrollingDot applies baseScale again.
    const float width = baseScale * xScale;
    d->setLocalScale({width, clampOrLow(1.5f * baseScale * yScale, 0, width), 1});
  }
}

void FrontDot::setPosition(float x, float y) {
  ScrollingDot::setPosition(x, y);
  if (engine::SceneObject* d = diamond.get())
    d->setLocalPosition({x, y + diamondOffset, d->localPosition().z});
}

void FrontDot::setAlpha(float alpha) {
  ScrollingDot::setAlpha(alpha);
  // An alpha of 0.4 gives the diamond 0.7; from about 0.57 upwards it is fully opaque.
  if (engine::SpriteRenderer* d = spriteOf(diamond))
    d->setAlpha(clampOrLow(1.75f * alpha, 0, 1));
}

void FrontDot::setPerspectiveAmount(float p) {
  ScrollingDot::setPerspectiveAmount(p);
  if (engine::SpriteRenderer* d = spriteOf(diamond))
    d->setMaterialFloat("_PerspectiveAmount", p * 0.5f);
}

void FrontDot::removeFromParent() {
  ScrollingDot::removeFromParent();
  if (engine::SceneObject* d = diamond.get())
    d->destroy();
}

void FrontDot::explode(float duration, Direction direction, std::function<void()> closure) {
  // The closure goes to the dot's explosion alone. The diamond's tweens run beside it and report
  // to no one.
  ScrollingDot::explode(duration, direction, std::move(closure));
  if (engine::SceneObject* d = diamond.get()) {
    engine::tween::localScale(*d, {-6, 4, 1}, duration);
    if (engine::SpriteRenderer* ds = spriteOf(diamond))
      engine::fadeTo(*ds, 0, 0.75f * duration);
  }
}

}  // namespace game
