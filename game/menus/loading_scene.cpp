/*
 * Shows a tip and a two-part progress bar while the next scene loads in the background. start()
 * dresses the screen, listens for the fade's end and starts loadRoutine(), which keeps the load in
 * `game`, blocks its activation and drives the bar. A full bar triggers the fade, whose end
 * releases the load through onFadeComplete(); the routine's second loop runs until that load is
 * done.
 */
#include "game/menus/loading_scene.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/asset_loader.h"
#include "game/gameplay/constants.h"
#include "game/menus/scene_fade.h"
#include "game/menus/scene_names.h"
#include "game/progress/screens/tips_of_the_day.h"
#include "game_asset_names.h"

namespace game {

namespace {

void setSpriteIfSet(const engine::Ref<engine::ui::Image>& image, const char* name) {
  if (image.alive())
    AssetLoader::setSprite(*image, name);
}

}  // namespace

void LoadingScene::start() {
  AssetLoader::initialize();
  setSpriteIfSet(splash, asset_names::sprites::LOADING);
  setSpriteIfSet(progressBackground, asset_names::sprites::PROGRESS);
  setSpriteIfSet(progress, asset_names::sprites::PROGRESS);
  setSpriteIfSet(knob, asset_names::sprites::PROGRESS_KNOB);
  if (animator.alive()) {
    const engine::Ref<LoadingScene> self(this);
    animator->addEventListener(scene_fade::ON_FADE_COMPLETE, [self] {
      if (self.alive())
        self->onFadeComplete();
    });
  }

  // Read once, because loadRoutine() resets the preference while the same value has to choose both
  // the tip and the target scene.
  const bool forced = engine::prefs().getInt(Constants::SETTINGS_FORCE_NOGYRO_TIP, 0) == 1;
  TipsOfTheDay tips;
  tips.initialize();
  showTip(tips.getRandomTip(forced));
  startRoutine(loadRoutine(forced));
}

void LoadingScene::showTip(const std::array<std::string, 2>& tip) {
  if (tipText.alive())
    tipText->setText(tip[1]);
  if (!tipImage.alive())
    return;
  // With the old sprite cleared first, a non-null sprite below means that this tip's own picture
  // was found.
  tipImage->setSprite(nullptr);
  if (!tip[0].empty())
    AssetLoader::setBiggestSprite(*tipImage, tip[0]);
  const bool found = tipImage->sprite() != nullptr;
  if (!found)
    engine::log("LoadingScene: no picture \"" + tip[0] + "\" for the tip; shown without one");
  tipImage->object().setActive(found);
}

void LoadingScene::setProgress(float percent) {
  if (percent == currentProgress)
    return;
  currentProgress = percent;
  if (progress.alive())
    progress->setFillAmount(percent);
  // With the default sizes, half progress puts the knob at 1673 * 0.5 - 20 = 816.5.
  if (knob.alive())
    knob->object().setLocalPosition({progressWidth * percent - knobX, 0, 0});
}

void LoadingScene::onFadeComplete() {
  if (game)
    game->setAllowSceneActivation(true);
}

void LoadingScene::fadeOut() {
  // loadRoutine() calls this on each frame above FULL until the load is done; the flag lets only
  // the first call through.
  if (fadeStarted_)
    return;
  fadeStarted_ = true;
  if (animator.alive())
    animator->setTrigger(scene_fade::FADE_OUT);
  else
    onFadeComplete();  // no fade to wait for
}

engine::Routine LoadingScene::loadRoutine(bool goToTutorial) {
  const char* target = goToTutorial ? scene_names::TUTORIAL_SCENE : scene_names::GAME_SCENE;
  game = engine::app().scenes().loadSceneAsync(target);
  if (goToTutorial)
    engine::prefs().setInt(Constants::SETTINGS_FORCE_NOGYRO_TIP, 0);
  if (!game) {
    // The player must not wait on a bar that cannot fill.
    engine::log(std::string("LoadingScene: \"") + target + "\" cannot be loaded; back to \"" +
                scene_names::MAIN_MENU + "\"");
    engine::app().scenes().loadScene(scene_names::MAIN_MENU);
    co_return;
  }
  // Held back before the first wait, so the loaded scene cannot replace this one ahead of the
  // fade.
  game->setAllowSceneActivation(false);
  // A held-back load stops at 0.9 (a hair under it for some slice counts, from rounding): that
  // is the first half of the bar.
  while (game->progress() < HELD_LOAD_PROGRESS - 1e-4f) {
    // Maps 0..0.9 to 0..0.5: a load at 0.45 shows 0.45 * 0.5 / 0.9 = 0.25.
    setProgress(game->progress() * 0.5f / HELD_LOAD_PROGRESS);
    co_await engine::waitForEndOfFrame();
  }
  float perc = 0.5f;
  while (!game->isDone()) {
    co_await engine::waitForEndOfFrame();
    // Closes 2.75% of the remaining gap, so the bar goes from 0.5 to 0.51375 and slows as it nears
    // 1 without reaching it; hence the FULL threshold.
    perc += (1 - perc) * SECOND_HALF_STEP;
    setProgress(perc);
    if (perc > FULL)
      fadeOut();
  }
  co_await engine::nextFrame();
}

}  // namespace game
