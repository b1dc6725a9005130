/*
 * Sets up the player figure and background, then changes them over time through a coroutine and
 * tweens. setup() comes first: it decides whether the background moves and stores the screen
 * length that later speed changes divide. updateBackgroundScroll() applies backgroundScrollOffset
 * once per call, while the speed tweens only rewrite that number. Most background calls go through
 * animatedGrid(), so a still background skips them.
 */
#include "game/visual/game_scene.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "engine/render/screen.h"
#include "engine/storage/preference_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "game/foundation/device.h"
#include "game/gameplay/constants.h"

namespace game {

namespace {

constexpr float PIXELS_PER_UNIT = 100;

std::string upperCase(std::string_view text) {
  // Works byte by byte. The lambda takes an unsigned char because std::toupper is undefined for
  // negative values, which a plain char can hold for bytes outside ASCII.
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

}  // namespace

BackgroundGrid* GameScene::animatedGrid() const {
  return shouldUseStaticBackground ? nullptr : bkgGrid.get();
}

void GameScene::setup() {
  // Has to be read before animatedGrid() is asked below, since that answers nullptr for a still
  // background.
  shouldUseStaticBackground = Device::shouldUseStaticBackground();
  const engine::ScreenSize screen = engine::screenSize();
  longScreenDimension_ = std::max(screen.width, screen.height);
  // The slow speed divides as integers: 1920 pixels give 3 / 100, not 3.2 / 100.
  backgroundScrollOffset =
      static_cast<float>(longScreenDimension_ / static_cast<int>(slowBackgroundScrollDivider)) /
      PIXELS_PER_UNIT;
  const int level = engine::prefs().getInt(Constants::SETTINGS_CURRENT_PLAYER_LEVEL, 1);
  player = std::make_unique<PlayerNode>(static_cast<PlayerLevel>(level));
  if (engine::SceneObject* camera = mainCamera.get())
    player->reparent(*camera);
  if (BackgroundGrid* grid = animatedGrid()) {
    grid->setup();
    grid->setAlpha(0);
  }
}

void GameScene::animateIn(std::function<void()> closure) {
  startRoutine(intro(std::move(closure)));
}

// The closure is taken by value so that it lives in the coroutine across the waits. The waits add
// up: 0.5 s, then 1.5 s, then 3 s. The grid and the player are looked up again after each wait, as
// either may be gone by then.
engine::Routine GameScene::intro(std::function<void()> closure) {
  if (BackgroundGrid* grid = animatedGrid()) {
    grid->fadeIn(2.5f);
    grid->zoomOut(2.5f);
  }
  co_await engine::waitForSeconds(0.5);
  if (closure)
    closure();
  co_await engine::waitForSeconds(1.0);
  if (player)
    player->animateIn(1);
  co_await engine::waitForSeconds(1.5);
  if (BackgroundGrid* grid = animatedGrid())
    grid->startAlphaPulse();
}

void GameScene::showSongInfo(std::string_view songName, std::string_view songAuthor) {
  if (engine::ui::Text* title = songTitle.get())
    title->setText(upperCase(songName));
  if (engine::ui::Text* artist = songArtist.get())
    artist->setText(upperCase(songAuthor));
}

void GameScene::updateBackgroundScroll() {
  if (BackgroundGrid* grid = animatedGrid())
    grid->scrollDownByOffset(backgroundScrollOffset);
}

void GameScene::animateScrollDivider(float from, float to, float seconds) {
  const float longSide = static_cast<float>(longScreenDimension_);
  engine::tween::to(from, to, seconds, [this, longSide](float divider) {
    // The divider is what the tween moves, so the speed does not change evenly. For 1920 pixels,
    // 600 gives 0.032 units, the midpoint 375 gives 0.0512 and 150 gives 0.128. This divides as
    // floats, so the slow end is 0.032 here against 0.03 from setup().
    backgroundScrollOffset = longSide / divider / PIXELS_PER_UNIT;
  }).setTarget(*this);
}

void GameScene::speedUpBackgroundScrollAnimated(float seconds) {
  animateScrollDivider(slowBackgroundScrollDivider, fastBackgroundScrollDivider, seconds);
}

void GameScene::slowDownBackgroundScrollAnimated(float seconds) {
  animateScrollDivider(fastBackgroundScrollDivider, slowBackgroundScrollDivider, seconds);
}

void GameScene::enterRainbowMode() {
  // Asks bkgGrid directly, so the call also goes through when the background is still.
  if (BackgroundGrid* grid = bkgGrid.get())
    grid->enterRainbowMode();
}

void GameScene::fadeToWhite(float seconds) {
  engine::ui::Image* panel = whitePanel.get();
  if (!panel)
    return;
  // The alpha is cleared before the panel is activated; otherwise it could show at its old alpha
  // before the fade starts. The red, green and blue are kept.
  engine::Color transparent = panel->color();
  transparent.a = 0;
  panel->setColor(transparent);
  panel->object().setAsLastSibling();
  panel->object().setActive(true);
  engine::ui::fadeTo(*panel, 1, seconds);
}

}  // namespace game
