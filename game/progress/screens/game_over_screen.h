// GameOverScreen: the game-over overlay's logic. A ring counts down from 5; before it runs out
// the player may continue the song by watching a rewarded video or by paying 50 diamonds.
// Otherwise (or when the video does not end in a full view) the overlay fades back and the game
// moves on to the results through "AdScene". The game scene controller activates the overlay,
// sets gameManager, then calls startCountdown() and fadeIn().
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/services/rewarded_ads.h"

namespace engine::ui {
class Animator;
class CircularProgressBar;
}  // namespace engine::ui

namespace game {

class GameManager;

class GameOverScreen : public engine::Component, public engine::RewardedAdsListener {
 public:
  static constexpr int DIAMONDS_TO_CONTINUE = 50;
  static constexpr char END_GAME_SCENE[] = "AdScene";
  /// Seconds between the fade back and the scene change.
  static constexpr double TRANSITION_DELAY = 0.3;

  /// Not owned: the scene controller, which outlives the overlay.
  GameManager* gameManager = nullptr;
  engine::Ref<engine::ui::CircularProgressBar> countdownProgressBar;
  engine::Ref<engine::SceneObject> continueWithAd;
  engine::Ref<engine::SceneObject> continueWithDiamonds;
  /// The overlay's animator, with the triggers "fadeIn" and "fadeBack".
  engine::Ref<engine::ui::Animator> animator;

  bool countingDown = false;
  double countdownStartTime = 0;  ///< seconds on the frame clock
  double countdownTotalTime = 5;  ///< seconds
  double countdownLastTheshold = 0;
  int currentCountdownNumber = 5;
  bool buttonClicked = false;
  bool buttonsEnabled = true;

  /// Full ring, "5"; the ring starts to drain one second later unless a continue was chosen.
  void startCountdown();
  void fadeIn();
  void continueWithAdButtonAction();
  void continueWithDiamondsButtonAction();
  /// Fades back, then loads "AdScene" TRANSITION_DELAY seconds later.
  void transitionToEndGameScene();

  void onAdsReady(std::string_view placement) override;
  void onAdsDidError(std::string_view message) override;
  void onAdsDidStart(std::string_view placement) override;
  void onAdsDidFinish(std::string_view placement, engine::ShowResult result) override;

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void prepareBar();
  void trigger(std::string_view name);
  void stopListening();

  // Bumped by each startCountdown, so a late start from an earlier game over does nothing.
  int countdownGeneration_ = 0;
  // A video is up and its answer is awaited; other answers of the service are not ours.
  bool awaitingAd_ = false;
  // The scene change is under way: nothing else may start one.
  bool leaving_ = false;
};

}  // namespace game
