/*
 * Runs the countdown frame by frame and settles it in one of three ways: the number reaches 0, a
 * video is asked for, or diamonds are paid. Each button tests buttonsEnabled, buttonClicked and
 * leaving_ first, so one choice shuts out the others. The video path sets awaitingAd_ and then
 * waits: the service's answer decides between gameManager->resumeFromGameOver() and
 * transitionToEndGameScene().
 */
#include "game/progress/screens/game_over_screen.h"

#include <algorithm>
#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/animator.h"
#include "engine/ui/circular_progress_bar.h"
#include "game/foundation/audio_node_library.h"
#include "game/foundation/coroutine_utils.h"
#include "game/foundation/singleton_scene_object.h"
#include "game/foundation/ui_colors.h"
#include "game/gameplay/game_manager.h"
#include "game/progress/user_data.h"

namespace game {
namespace {

constexpr engine::Color RING_BACKGROUND{0, 0.1f, 0.075f, 1};

}  // namespace

void GameOverScreen::start() {
  prepareBar();
}

// Run by both start() and startCountdown(), so the ring is ready whichever comes first. The mode
// is set once; the text follows currentCountdownNumber.
void GameOverScreen::prepareBar() {
  if (!countdownProgressBar.alive())
    return;
  if (!countdownProgressBar->countdownMode())
    countdownProgressBar->setCountdownMode(UIColors::green, RING_BACKGROUND);
  countdownProgressBar->setText(std::to_string(currentCountdownNumber));
}

void GameOverScreen::startCountdown() {
  countdownTotalTime = 5;
  countdownLastTheshold = 0;
  buttonClicked = false;
  currentCountdownNumber = 5;
  countingDown = false;
  leaving_ = false;
  prepareBar();
  if (countdownProgressBar.alive())
    countdownProgressBar->setValue(100);
  const int generation = ++countdownGeneration_;
  if (!SingletonSceneObject::instance()) {
    // Without the scene's host the delayed start would be dropped and the overlay never leave.
    engine::logError("GameOverScreen: no SingletonSceneObject in the scene; counting at once");
    countingDown = true;
    countdownStartTime = engine::time().time();
    return;
  }
  // Captures a Ref because the overlay may be gone a second later. buttonClicked is tested because
  // a continue can be chosen while the ring is still full; counting from then on would run out and
  // leave for the results.
  CoroutineUtils::AsyncAfter(1, [self = engine::Ref<GameOverScreen>(this), generation] {
    if (!self.alive() || self->countdownGeneration_ != generation || self->buttonClicked)
      return;
    self->countingDown = true;
    self->countdownStartTime = engine::time().time();
  });
}

void GameOverScreen::fadeIn() {
  trigger("fadeIn");
}

void GameOverScreen::update() {
  if (!countingDown)
    return;
  const double t = engine::time().time() - countdownStartTime;
  // The share of time left: after 2 s, (5 - 2) / 5 = 0.6 and the ring stands at 60. The last tick
  // can come slightly after 5 s, where the clamp keeps the ring at 0.
  const double fraction = std::clamp((countdownTotalTime - t) / countdownTotalTime, 0.0, 1.0);
  if (countdownProgressBar.alive())
    countdownProgressBar->setValue(static_cast<float>(fraction * 100));
  if (t < countdownLastTheshold + 1)
    return;
  // Takes the frame's own time, not a whole second: a tick at 1.02 puts the next at 2.02 or later.
  // A long frame thus lowers the number by one, without skipping any.
  countdownLastTheshold = t;
  --currentCountdownNumber;
  if (countdownProgressBar.alive())
    countdownProgressBar->setText(std::to_string(currentCountdownNumber));
  if (currentCountdownNumber <= 0) {
    buttonsEnabled = false;
    // Without this the number would go on below 0 while the scene change is pending.
    countingDown = false;
    transitionToEndGameScene();
  }
}

void GameOverScreen::continueWithAdButtonAction() {
  // Once a way on is chosen, a second press (during the fade back) must not choose again.
  if (!buttonsEnabled || buttonClicked || leaving_)
    return;
  trigger("fadeBack");
  // Stops the ring while the video is up; otherwise the count would run out behind it.
  countingDown = false;
  buttonClicked = true;
  engine::log("-------> Continue With Ad");
  engine::RewardedAds& ads = engine::rewardedAds();
  if (!ads.isReady(engine::REWARDED_VIDEO_PLACEMENT)) {
    engine::log("Ads not ready for placement '" + std::string(engine::REWARDED_VIDEO_PLACEMENT) +
                "'");
    transitionToEndGameScene();
    return;
  }
  AudioNodeLibrary::playNewInstanceOfSoundEffect(SoundEffectId::CLICK_CONFIRM, 1);
  // Set before show(), since an answer that arrives while it is false is dropped.
  awaitingAd_ = true;
  ads.addListener(this);
  ads.show(engine::REWARDED_VIDEO_PLACEMENT);
}

void GameOverScreen::continueWithDiamondsButtonAction() {
  if (!buttonsEnabled || buttonClicked || leaving_)
    return;
  // With 49 diamonds the press changes nothing and the countdown goes on.
  if (UserData::getCurrentDiamondCount() < DIAMONDS_TO_CONTINUE)
    return;
  countingDown = false;
  // Set before paying, so a second press cannot pay again.
  buttonClicked = true;
  UserData::removeDiamonds(DIAMONDS_TO_CONTINUE);
  if (gameManager)
    gameManager->resumeFromGameOver();
  trigger("fadeBack");
}

void GameOverScreen::transitionToEndGameScene() {
  if (leaving_)
    return;
  leaving_ = true;
  trigger("fadeBack");
  if (!SingletonSceneObject::instance()) {
    engine::logError("GameOverScreen: no SingletonSceneObject in the scene; leaving at once");
    engine::app().scenes().loadScene(END_GAME_SCENE);
    return;
  }
  // The callback captures nothing of the overlay, so it needs no check that the overlay is still
  // alive.
  CoroutineUtils::AsyncAfter(TRANSITION_DELAY,
                             [] { engine::app().scenes().loadScene(END_GAME_SCENE); });
}

void GameOverScreen::onAdsReady(std::string_view /*placement*/) {}

void GameOverScreen::onAdsDidStart(std::string_view /*placement*/) {}

void GameOverScreen::onAdsDidError(std::string_view message) {
  engine::log(message);
  if (!awaitingAd_)
    return;
  stopListening();
  transitionToEndGameScene();
}

void GameOverScreen::onAdsDidFinish(std::string_view placement, engine::ShowResult result) {
  if (!awaitingAd_ || placement != engine::REWARDED_VIDEO_PLACEMENT)
    return;
  // Ends the wait before acting on the result, so a repeated answer finds awaitingAd_ false and is
  // ignored.
  stopListening();
  switch (result) {
    case engine::ShowResult::Finished:
      if (gameManager)
        gameManager->resumeFromGameOver();
      return;
    case engine::ShowResult::Skipped:
      engine::log("The ad was skipped before reaching the end.");
      break;
    case engine::ShowResult::Failed:
      engine::log("Ad Failed.");
      break;
  }
  transitionToEndGameScene();
}

void GameOverScreen::onDestroy() {
  // The service was given a plain pointer to this component, which must not stay registered after
  // it is destroyed.
  stopListening();
}

void GameOverScreen::stopListening() {
  awaitingAd_ = false;
  engine::rewardedAds().removeListener(this);
}

void GameOverScreen::trigger(std::string_view name) {
  if (!animator.alive())
    animator = object().getComponent<engine::ui::Animator>();
  // A fade already under way is not started over: the overlay would flash back in.
  if (animator.alive() && animator->currentClip() != name)
    animator->setTrigger(name);
}

}  // namespace game
