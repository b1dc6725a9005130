/*
 * Plays a completed dot's burst as tweens on two scene objects, the dot and its glow. explode()
 * starts them all in one call and returns at once. The dot's sequence carries the closure; the
 * glow runs a sequence of its own with the same times.
 */
#include "game/visual/up_dot.h"

#include <utility>

#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"
#include "game/visual/dimensions.h"
#include "game_asset_names.h"

namespace game {

UpDot::UpDot(engine::SceneObject& parent)
    : ScrollingDot(parent, asset_names::scroll_elements::UP,
                   asset_names::scroll_elements::UP_GLOW) {}

void UpDot::explode(float duration, std::function<void()> closure) {
  engine::SceneObject* o = sceneObject.get();
  if (!o) {
    // Calling an empty std::function throws, so both places that run the closure test it first.
    if (closure)
      closure();
    return;
  }
  const float d = duration;
  // With d = 1.2 the burst starts at 0.8 and lasts 0.3, so the closure runs at 1.1.
  const float burst = 2 * d / 3;
  engine::tween::localScale(*o, {2.5f, 2.5f, 1}, d / 10);
  const float strength = Dimensions::pixelToWorldCoordinates(Dimensions::playerRadius() * 0.25f);
  engine::Sequence hold = engine::tween::sequence().setTarget(*o).insert(
      0, engine::tween::shakeLocalPosition(*o, {.strength = {strength, 0, 0},
                                                .duration = burst,
                                                .vibrato = 10,
                                                .randomness = 20,
                                                .snapping = false,
                                                .fadeOut = false}));
  if (engine::SpriteRenderer* s = sprite())
    hold.insert(burst, engine::fadeTo(*s, 0, d / 4));
  hold.insert(burst, engine::tween::localScale(*o, {5, 5, 1}, d / 4))
      .onComplete([closure = std::move(closure)] {
        if (closure)
          closure();
      });
  // The closure already hangs on the dot's sequence, so a missing glow costs only the glow's
  // tweens.
  engine::SceneObject* g = glow.get();
  if (!g)
    return;
  engine::tween::localScale(*g, {2.5f, 2.5f, 1}, d / 10);
  engine::Sequence glowBurst = engine::tween::sequence().setTarget(*g).insert(
      burst, engine::tween::localScale(*g, {5, 5, 1}, d / 4));
  if (engine::SpriteRenderer* gs = glowSprite())
    glowBurst.insert(burst, engine::fadeTo(*gs, 0, d / 4));
}

}  // namespace game
