// EndGame: the results screen's controller. When it starts it reads the result that the game
// left in CurrentLevel, shows it, compares it with the song's stored best, awards and credits
// the diamonds and hearts at once, records a newly opened tier, then lets the diamond panel's
// "addDiamond" animation walk through the achievements (each run ends in
// animateNextDiamondAchievement()) and finally offers a video for five times the diamonds.
// Start at start() in end_game.cpp; the scene content is game/scenes/end_game_scene.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/services/rewarded_ads.h"
#include "game/foundation/ui_colors.h"

namespace engine {
class AudioSource;
class SceneObject;
namespace ui {
class Animator;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class BackgroundGrid;
class Score;

/// One achievement of a result: its translated text and its diamonds.
struct DiamondEvent {
  std::string name;
  int amount = 0;
};

class EndGame : public engine::Component, public engine::RewardedAdsListener {
 public:
  static constexpr char PLACEMENT[] = "rewardedVideo";
  /// The animation-event function that ends each "addDiamond" run.
  static constexpr char ADD_DIAMOND_EVENT[] = "animateNextDiamondAchievement";

  // Scene wiring.
  engine::Ref<engine::ui::Animator> scoreAnimator;
  engine::Ref<engine::ui::Animator> diamondsAnimator;
  engine::Ref<BackgroundGrid> bkgGrid;
  engine::Ref<engine::ui::Text> songTitle;
  engine::Ref<engine::ui::Text> songArtist;
  engine::Ref<engine::ui::Text> accuracy;
  engine::Ref<engine::ui::Text> diamondCount;
  engine::Ref<engine::ui::Text> diamondAdd;
  engine::Ref<engine::ui::Text> diamondText;
  engine::Ref<engine::ui::Text> bestScore;
  engine::Ref<engine::ui::Image> accuracyProgressBar;       ///< a filled image: the accuracy
  engine::Ref<engine::ui::Image> accuracyProgressBarColor;  ///< painted the accuracy's colour
  engine::Ref<engine::SceneObject> hearts;                  ///< carries the Hearts widget
  engine::Ref<engine::SceneObject> diamonds;                ///< the diamond panel
  engine::Ref<engine::SceneObject> x5Button;
  engine::Ref<engine::AudioSource> successAudioSource;

  // State of the evaluation.
  float offset = 0.025f;  ///< background scroll per frame
  engine::Color color = UIColors::green;
  int totalDiamonds = 0;  ///< collected in the song plus every achievement
  int baseDiamonds = 0;   ///< collected in the song
  int currentDiamondIndex = 0;
  int currentDiamondCount = 0;
  std::vector<DiamondEvent> Diamonds;  ///< in award order

  /// One step of the diamond animation: counts the achievement just shown, then shows the next
  /// and plays "addDiamond" again, or, once all are shown, the ×5 button.
  void animateNextDiamondAchievement();
  /// The ×5 button: shows the rewarded video when one is ready.
  void x5ButtonClicked();
  /// Plays the song `id` next, through the loading scene.
  void playSong(std::string_view id);

  void onAdsReady(std::string_view placement) override;
  void onAdsDidError(std::string_view message) override;
  void onAdsDidStart(std::string_view placement) override;
  void onAdsDidFinish(std::string_view placement, engine::ShowResult result) override;

  /// The accuracy's colour: green, orange at 0.7 and below, red at 0.5 and below.
  static engine::Color accuracyColor(float accuracy);
  /// The whole percent of an accuracy, truncated (0.999 shows 99).
  static int wholePercent(float accuracy);

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void showSongAndAccuracy(float songAccuracy);
  /// The song's diamonds and the achievements; answers the best stored before this result.
  Score awardDiamonds(const std::string& songId, int songHearts, float songAccuracy);
  void creditResult(const std::string& songId, int songHearts, int oldBestHearts);
  void awardAchievements(const std::string& songId, const Score& oldBest, int songHearts,
                         float songAccuracy);
  void creditHearts(int songHearts, int oldBestHearts);
  void award(const char* text, int amount);
  void startAnimations(float songAccuracy);
  void listenToAds();
  void showDiamondCount(int count);

  bool listening_ = false;
  bool rewarded_ = false;  // the ×5 is earned once per screen
};

}  // namespace game
