#include "game/scenes/showcase_dots.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/tween.h"
#include "game/foundation/asset_loader.h"
#include "game/visual/back_dot.h"
#include "game/visual/front_dot.h"
#include "game/visual/left_dot.h"
#include "game/visual/right_dot.h"
#include "game/visual/up_dot.h"

namespace game {

namespace {

// Beats before reaching the player, per kind: spread down the whole ramp.
constexpr std::array<float, ShowcaseDots::COUNT> BEATS_AHEAD{0.6f, 1.4f, 2.2f, 3.0f, 3.8f, 4.6f};
// How far each kind tilts with the ramp at the player line.
constexpr std::array<float, ShowcaseDots::COUNT> MAX_PERSPECTIVE{0.8f, 0.8f, 0.2f,
                                                                 0.4f, 0.4f, 0.8f};
constexpr std::array<Direction, ShowcaseDots::COUNT> BURST{Direction::NONE,  Direction::NONE,
                                                           Direction::DOWN,  Direction::LEFT,
                                                           Direction::RIGHT, Direction::UP};
// The scheduler's perspective constants: a row's ratio at its target time, and its advance
// per look-ahead span of four beats.
constexpr float RATIO_START = 40;
constexpr float RATIO_SPAN = 75;
constexpr float LOOK_AHEAD_SPAN_BEATS = 4;
// As the judge fades a missed row's dot.
constexpr float MISSED_FADE_SECONDS = 0.35f;

}  // namespace

ShowcaseDots::ShowcaseDots(engine::SceneObject& track, float insertPositionY, float playerPositionY)
    : track_(&track), insertPositionY_(insertPositionY), playerPositionY_(playerPositionY) {
  for (int i = 0; i < COUNT; ++i)
    create(i);
}

ShowcaseDots::~ShowcaseDots() = default;

void ShowcaseDots::create(int index) {
  engine::SceneObject* track = track_.get();
  if (!track)
    return;
  std::shared_ptr<ScrollingDot> made;
  switch (static_cast<Kind>(index)) {
    case Kind::FORWARD:
      made = std::make_shared<FrontDot>(*track);
      break;
    case Kind::DIAMOND: {
      auto diamond = std::make_shared<FrontDot>(*track);
      diamond->activateDiamond();
      made = diamond;
      break;
    }
    case Kind::TOWARDS:
      made = std::make_shared<BackDot>(*track);
      break;
    case Kind::LEFT:
      made = std::make_shared<LeftDot>(*track);
      break;
    case Kind::RIGHT:
      made = std::make_shared<RightDot>(*track);
      break;
    case Kind::UP:
      made = std::make_shared<UpDot>(*track);
      break;
  }
  dots_[index] = std::move(made);
  ++generation_[index];
  place(index);
}

// The scheduler's placement of a row `BEATS_AHEAD` beats before its target time.
void ShowcaseDots::place(int index) {
  ScrollingDot* dot = dots_[index].get();
  const float rampHeight = std::abs(insertPositionY_ - playerPositionY_);
  if (!dot || rampHeight <= 0)
    return;
  const float zMin = 1 / rampHeight;
  const float zMax = static_cast<float>(AssetLoader::longScreenDimension) / 100;
  const float multiplicator = rampHeight * (zMin + RATIO_START * (zMax - zMin));
  const float r = RATIO_START + RATIO_SPAN * BEATS_AHEAD[index] / LOOK_AHEAD_SPAN_BEATS;
  const float c = multiplicator / (zMin + (zMax - zMin) * r);
  const float d = -c / rampHeight;
  const float s = -1.15f * d;
  dot->setPosition(0, insertPositionY_ - c);
  dot->setScale(s, 0.25f * s + 0.6f * s * s);
  dot->setAlpha(std::pow(std::clamp(-3 * d, 0.0f, 1.0f), 4.0f));
  if (dot->usePerspectiveShader)
    dot->setPerspectiveAmount(MAX_PERSPECTIVE[index] * std::clamp(d + 1, 0.0f, 1.0f));
}

void ShowcaseDots::playBar(int bar, bool missed, float beatSeconds) {
  const int index = bar % COUNT;
  std::shared_ptr<ScrollingDot> dot = dots_[index];
  engine::SceneObject* track = track_.get();
  if (!dot || !track)
    return;
  const int generation = generation_[index];
  // Back after a beat and a half, from the track itself so that it ends with the scene.
  auto comeBack = [this, index, generation, beatSeconds, trackRef = track_] {
    if (!trackRef.alive())
      return;
    engine::tween::sequence()
        .setTarget(*trackRef)
        .appendInterval(beatSeconds * 1.5f)
        .appendCallback([this, index, generation] {
          if (generation_[index] == generation) {
            dots_[index]->removeFromParent();
            create(index);
          }
        });
  };
  const float duration = beatSeconds;
  if (missed) {
    dot->explodeFail(MISSED_FADE_SECONDS, {});
    comeBack();
  } else if (auto* up = dynamic_cast<UpDot*>(dot.get())) {
    up->explode(duration, comeBack);
  } else {
    dot->explode(duration, BURST[index], comeBack);
  }
}

}  // namespace game
