/*
 * Plays the game screen from a clock that starts at zero in start(). Each frame update() plays the
 * beats that have fallen due; onBeat() bumps the player and passes every fourth beat to onBar(),
 * which chooses the effects by the bar's place in its cycle. The screen's parts are reached
 * through references that can outlive them, so the effects test for a missing part and skip it.
 */
#include "game/scenes/showcase.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/colors.h"
#include "game/gameplay/judge/heart_in_game_display.h"
#include "game/gameplay/judge/motion_control_results.h"
#include "game/scenes/showcase_dots.h"
#include "game/visual/game_scene.h"
#include "game/visual/main_camera.h"
#include "game/visual/scrolling_ftl_effect.h"

namespace game {

namespace {

// Enough beats for a long look; the show then stands on its last picture.
constexpr int BEAT_COUNT = 2000;
constexpr int SPECTRUM_BANDS = 64;
constexpr std::string_view JUDGEMENTS[] = {"perfect", "good", "too_early", "bad", "inverted"};
constexpr ColorScheme SEGMENT_SCHEMES[] = {ColorScheme::COLOR_BLUE, ColorScheme::COLOR_RED,
                                           ColorScheme::COLOR_GREEN};

}  // namespace

Showcase::Showcase(GameSceneLayout layout)
    : layout_(std::move(layout)), spectrum_(SPECTRUM_BANDS, 0.0f) {
  // Beats fall at 3.5 s, 4.0 s, 4.5 s and so on; the last, number 1999, falls at 1003 s.
  for (int i = 0; i < BEAT_COUNT; ++i)
    beats_.add({.index = i, .timestamp = LEAD_IN_SECONDS + i * BEAT_SECONDS, .bpm = BPM});
}

// Defined here, where ShowcaseDots is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
Showcase::~Showcase() = default;

double Showcase::showTime() const {
  return engine::time().time() - startTime_;
}

void Showcase::start() {
  startTime_ = engine::time().time();
  GameScene* scene = layout_.gameScene.get();
  if (!scene)
    return;
  scene->setup();
  scene->player->startAtBottomPosition();
  engine::SceneObject& track = engine::SceneObject::create("Track");
  dots_ = std::make_unique<ShowcaseDots>(track, AssetLoader::rampStartPositionY,
                                         scene->player->bottomPositionY);
  // The callback holds copies of the references, not raw pointers or `this`, so it can still tell
  // whether the camera and hearts exist when it runs.
  const engine::Ref<MainCamera> camera = layout_.mainCamera;
  const engine::Ref<HeartInGameDisplay> hearts = layout_.hearts;
  scene->animateIn([camera, hearts] {
    if (camera.alive())
      camera->animateScrollingUI(0.5f);
    if (hearts.alive())
      hearts->animateIn();
  });
}

void Showcase::update() {
  GameScene* scene = layout_.gameScene.get();
  if (!scene)
    return;
  scene->updateBackgroundScroll();
  const double now = showTime();
  // A loop, so that a slow frame drops no beat: if none has played by 4.6 s, beats 0, 1 and 2 all
  // play in this frame.
  while (beatsPlayed_ < BEAT_COUNT && now >= LEAD_IN_SECONDS + beatsPlayed_ * BEAT_SECONDS)
    onBeat(beatsPlayed_++);
  if (!scene->player)
    return;
  scene->player->updateBeatsUI(now, beats_, BPM);
  // With two beats played, at 4.1 s this is 4.1 - 4.0 = 0.1 s. Before the first beat it is 1,
  // which leaves the spectrum almost no punch.
  const double sinceBeat =
      beatsPlayed_ ? now - (LEAD_IN_SECONDS + (beatsPlayed_ - 1) * BEAT_SECONDS) : 1;
  updateSpectrum(sinceBeat);
  scene->player->setFrequencies(spectrum_);
}

// A made-up spectrum: strong lows on the beat that fade, with a slow ripple over the bands.
void Showcase::updateSpectrum(double sinceBeat) {
  // Falls from 1 on the beat to about 0.55 after 0.1 s and 0.05 by the next beat, 0.5 s later.
  const float punch = static_cast<float>(std::exp(-sinceBeat * 6));
  const double t = showTime();
  for (int i = 0; i < SPECTRUM_BANDS; ++i) {
    const float band = static_cast<float>(i) / SPECTRUM_BANDS;
    const float ripple = 0.5f + 0.5f * static_cast<float>(std::sin(t * 3 + i * 0.45));
    // The punch weakens towards the high bands, which are left with little more than the ripple.
    spectrum_[i] = (1 - band) * punch * 0.9f + 0.15f * ripple * (1 - 0.5f * band);
  }
}

void Showcase::onBeat(int beat) {
  GameScene* scene = layout_.gameScene.get();
  if (scene && scene->player)
    scene->player->bpmBump(beat % 4 == 0 ? 1.4f : 1.3f);
  if (beat % 4 == 0)
    onBar(beat / 4 % (BEATS_PER_CYCLE / 4), beat / BEATS_PER_CYCLE);
}

void Showcase::onBar(int bar, int cycle) {
  // The running bar number is used, not the place in the cycle: five words over four bars shift by
  // one each cycle, so each word comes to meet every kind of move.
  showJudgement(bar + cycle * 4);
  if (dots_)
    dots_->playBar(bar + cycle * 4, cycle % 2 == 1, static_cast<float>(BEAT_SECONDS));
  reactToMove(bar);
  HeartInGameDisplay* hearts = layout_.hearts.get();
  // Bars 0 to 2 take one heart each and bar 3 gives three back, so a cycle removes as many as it
  // adds.
  for (int i = 0; hearts && i < (bar == 3 ? 3 : 1); ++i)
    bar == 3 ? hearts->addOneHeart() : hearts->removeOneHeart();
  if (bar == 0)
    changeSegment(cycle);
  if (bar == 2)
    speedStreak();
  // Equality, not "at least", so the rainbow is switched on once, at beat 48, which falls at 27.5
  // s.
  if (bar == 0 && cycle == RAINBOW_CYCLE) {
    if (GameScene* scene = layout_.gameScene.get())
      scene->enterRainbowMode();
    if (MainCamera* camera = layout_.mainCamera.get())
      camera->enableRainbowMode();
  }
}

void Showcase::showJudgement(int bar) {
  if (MotionControlResults* results = layout_.motionControlResults.get())
    results->animateNextResult(JUDGEMENTS[bar % std::size(JUDGEMENTS)]);
}

// The figure's answer to each kind of move, one per bar.
void Showcase::reactToMove(int bar) {
  GameScene* scene = layout_.gameScene.get();
  if (!scene || !scene->player)
    return;
  PlayerNode& player = *scene->player;
  const float beat = static_cast<float>(BEAT_SECONDS);
  switch (bar) {
    case 0:
      player.frontBump(beat);
      player.lerpToColorAndBack(Colors::dotAnimationFill(ColorScheme::COLOR_GREEN), beat);
      break;
    case 1:
      player.backBump(beat);
      player.bounce(Direction::LEFT);
      break;
    case 2:
      player.bounce(Direction::RIGHT);
      break;
    default:
      player.redFlash(false);
      break;
  }
}

// An upward move: streaks, the camera's zoom and shake, the background racing then easing.
void Showcase::speedStreak() {
  GameScene* scene = layout_.gameScene.get();
  // Three and three quarter beats, 1.875 s, so the streak is timed to end just before the next
  // bar, which comes after 2 s.
  const float duration = static_cast<float>(4 * BEAT_SECONDS - 0.25 * BEAT_SECONDS);
  if (scene)
    scene->speedUpBackgroundScrollAnimated(duration / 4);
  if (MainCamera* camera = layout_.mainCamera.get())
    camera->zoomInShakeZoomOut(2 * duration / 3);
  if (ScrollingFTLEffect* ftl = layout_.ftlEffect.get()) {
    const engine::Ref<GameScene> sceneRef = layout_.gameScene;
    // The background eases off from the effect's callback, by which time the scene may be gone;
    // hence the captured reference and its test.
    ftl->runFTLEffect(duration, [sceneRef, duration] {
      if (sceneRef.alive())
        sceneRef->slowDownBackgroundScrollAnimated(duration / 8);
    });
  }
}

void Showcase::changeSegment(int cycle) {
  GameScene* scene = layout_.gameScene.get();
  BackgroundGrid* grid = scene ? scene->bkgGrid.get() : nullptr;
  if (!grid)
    return;
  // Blue, red and green take turns by cycle: cycle 4 gives 4 % 3 = 1, red.
  const ColorScheme next = SEGMENT_SCHEMES[cycle % std::size(SEGMENT_SCHEMES)];
  grid->lerpColors(Colors::particleSystemColor(next), Colors::particleSystemColor2(next), 0.75f);
}

}  // namespace game
