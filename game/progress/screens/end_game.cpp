/*
 * Runs the results screen: start() takes the finished song's result from CurrentLevel, shows it,
 * works out the diamond awards, stores what was earned and only then starts the animations. Those
 * merely replay what is already credited, one entry of the Diamonds list per animator event. A
 * rewarded video can multiply the total once afterwards. totalDiamonds ties the steps together:
 * award() adds to it, creditResult() pays it out and the video bonus is computed from it.
 */
#include "game/progress/screens/end_game.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/audio_node_library.h"
#include "game/foundation/i18n.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/score.h"
#include "game/menus/widgets/hearts.h"
#include "game/progress/current_level.h"
#include "game/progress/game_progress.h"
#include "game/progress/screens/ads_setup.h"
#include "game/progress/user_data.h"
#include "game/songs/songs.h"
#include "game/visual/background_grid.h"
#include "game_asset_names.h"

namespace game {

namespace {

namespace texts = asset_names::texts;

constexpr int FIRST_GAME_DIAMONDS = 10;
constexpr int NEW_SONG_DIAMONDS = 5;
constexpr int NEW_BEST_DIAMONDS = 5;
constexpr int PERFECT_DIAMONDS = 25;
// The factor for the final total, not for the bonus. One share is already paid when the screen
// starts, so the video adds only four more.
constexpr int VIDEO_MULTIPLIER = 5;

std::string upperCased(std::string text) {
  // Bytes of multi-byte characters are >= 0x80 and stay as they are.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string plus(int count) {
  return "+" + std::to_string(count);
}

void hide(engine::ui::Graphic& graphic) {
  graphic.setColor(graphic.color().withAlpha(0));
}

// Scene references may be unset or gone; the trigger is then dropped silently.
void trigger(const engine::Ref<engine::ui::Animator>& animator, const char* name) {
  if (animator.alive())
    animator->setTrigger(name);
}

}  // namespace

// Both limits belong to the lower colour: 0.7 is orange and 0.5 is red. The red test must come
// second, because a value such as 0.4 passes both.
engine::Color EndGame::accuracyColor(float accuracy) {
  engine::Color c = UIColors::green;
  if (accuracy <= 0.7f)
    c = UIColors::orange;
  if (accuracy <= 0.5f)
    c = UIColors::red;
  return c;
}

int EndGame::wholePercent(float accuracy) {
  // Written as a negation so that NaN also gives 0; converting NaN to int would be undefined.
  if (!(accuracy > 0))
    return 0;
  // A hair of tolerance: 0.53f is 0.529999..., which must still read 53.
  return static_cast<int>(static_cast<double>(std::min(accuracy, 1.0f)) * 100.0 + 1e-4);
}

void EndGame::start() {
  initializeAdsIfNeeded();
  AudioNodeLibrary::initialize();
  if (bkgGrid.alive())
    bkgGrid->setup();
  const std::string songId = CurrentLevel::songId;
  engine::log("EndScene: level ID = " + songId);
  const int songHearts = CurrentLevel::hearts;
  const float songAccuracy = CurrentLevel::accuracy;
  showSongAndAccuracy(songAccuracy);
  // The widget reads its count once, in its own start(), so the count has to be in place before
  // that runs.
  if (Hearts* widget = hearts.alive() ? hearts->getComponent<Hearts>() : nullptr)
    widget->hearts = songHearts;
  // Awards must be complete before creditResult(), which pays out the total they built up and then
  // clears CurrentLevel::diamonds.
  const Score oldBest = awardDiamonds(songId, songHearts, songAccuracy);
  creditResult(songId, songHearts, oldBest.hearts);
  startAnimations(songAccuracy);
  engine::PreferenceStore& store = engine::prefs();
  if (store.getInt(Constants::SETTINGS_SHOULD_PROMPT_FOR_REVIEW, 0) > 0)
    store.setInt(Constants::SETTINGS_SHOULD_PROMPT_FOR_REVIEW, 0);
}

// Diamonds collected in the song go into the total and the starting display; awards go only into
// the total and the list to be animated. With 3 collected, a first game of the day and a new song,
// the total is 3 + 10 + 5 = 18, while the screen opens at "+3".
Score EndGame::awardDiamonds(const std::string& songId, int songHearts, float songAccuracy) {
  if (CurrentLevel::diamonds > 0) {
    totalDiamonds += CurrentLevel::diamonds;
    baseDiamonds += CurrentLevel::diamonds;
    currentDiamondCount = CurrentLevel::diamonds;
  }
  if (UserData::isFirstGameOfTheDay())
    award(texts::FIRST_GAME_OF_THE_DAY, FIRST_GAME_DIAMONDS);
  const Score oldBest = UserData::getCurrentBestForLevel(songId);
  awardAchievements(songId, oldBest, songHearts, songAccuracy);
  if (baseDiamonds > 0)
    showDiamondCount(baseDiamonds);
  else if (diamondCount.alive())
    hide(*diamondCount);
  return oldBest;
}

// Credited before any animation, so leaving the screen early loses nothing.
void EndGame::creditResult(const std::string& songId, int songHearts, int oldBestHearts) {
  UserData::addDiamonds(totalDiamonds);
  UserData::incrementPlayCountForLevel(songId);
  // Cleared once paid, so that the same diamonds cannot be credited again from this record.
  CurrentLevel::diamonds = 0;
  creditHearts(songHearts, oldBestHearts);
  if (totalDiamonds == 0 && diamonds.alive())
    diamonds->setActive(false);
}

void EndGame::update() {
  if (bkgGrid.alive())
    bkgGrid->scrollDownByOffset(offset);
}

void EndGame::onDestroy() {
  // The provider was given a bare pointer to this component, so it must be removed before the
  // component goes away, or a later callback would reach a destroyed object.
  if (listening_)
    engine::rewardedAds().removeListener(this);
  listening_ = false;
}

void EndGame::showSongAndAccuracy(float songAccuracy) {
  // An empty title or artist leaves the text from the scene in place.
  if (!CurrentLevel::song.empty() && songTitle.alive())
    songTitle->setText(upperCased(CurrentLevel::song));
  if (!CurrentLevel::artist.empty() && songArtist.alive())
    songArtist->setText(upperCased(CurrentLevel::artist));
  color = accuracyColor(songAccuracy);
  if (accuracy.alive()) {
    accuracy->setText(std::to_string(wholePercent(songAccuracy)) + "%");
    accuracy->setColor(color);
  }
  if (accuracyProgressBar.alive())
    accuracyProgressBar->setFillAmount(songAccuracy);
  if (accuracyProgressBarColor.alive())
    accuracyProgressBarColor->setColor(color);
}

void EndGame::awardAchievements(const std::string& songId, const Score& oldBest, int songHearts,
                                float songAccuracy) {
  const bool isBest = UserData::isBestScoreForLevel(Score(songHearts, songAccuracy), songId);
  // Needs a best score as well as an accuracy of exactly 1. The bonus is paid on top of the other
  // award: a new song gives 5 + 25 = 30.
  const bool perfect = isBest && songAccuracy == 1.0f;
  // Tested before the best score, so a first play earns the new-song award and not the new-best
  // one as well.
  if (UserData::isNewLevel(songId)) {
    award(texts::NEW_SONG, NEW_SONG_DIAMONDS);
    if (bestScore.alive()) {
      hide(*bestScore);
      bestScore->setText("");
    }
  } else if (isBest) {
    award(texts::NEW_BEST_SCORE, NEW_BEST_DIAMONDS);
    if (bestScore.alive()) {
      bestScore->setColor(UIColors::green);
      bestScore->setText(i18n::__(texts::NEW_BEST));
    }
  } else if (bestScore.alive()) {
    bestScore->setText(i18n::__(texts::BEST_SCORE_PREFIX) +
                       std::to_string(wholePercent(oldBest.accuracy)) + "%");
  }
  if (perfect)
    award(texts::ACCURACY_100, PERFECT_DIAMONDS);
}

void EndGame::award(const char* text, int amount) {
  Diamonds.push_back({i18n::__(text), amount});
  totalDiamonds += amount;
}

// Adds only the improvement over the old best: going from 1 heart to 3 adds 2, and repeating 3
// adds none. The success sound comes before that test, so it plays for any result of at least one
// heart.
void EndGame::creditHearts(int songHearts, int oldBestHearts) {
  if (songHearts < 1)
    return;
  if (successAudioSource.alive())
    successAudioSource->play();
  const int gained = songHearts - oldBestHearts;
  if (gained < 1)
    return;
  // Must be read before the hearts are added, since comparing the two counts is how a newly opened
  // tier is noticed.
  const int before = GameProgress::getNumberOfTiersAvailable();
  GameProgress::addToNumberOfHearts(gained);
  if (GameProgress::getNumberOfTiersAvailable() <= before)
    return;
  const std::string tier = Songs::getLastAvailableTierId();
  // The new tier is recorded only when the tutorials of all tiers before it are done.
  if (GameProgress::arePreviousTiersCompleted(tier))
    engine::prefs().setString(Constants::SETTINGS_LAST_TIER_ID_UNLOCKED, tier);
}

void EndGame::startAnimations(float songAccuracy) {
  if (diamondsAnimator.alive()) {
    // The animator may sit on another object and outlive this component, so the listener holds a
    // checked reference instead of a bare this. It is added before the first "addDiamond" trigger
    // so that no event is missed.
    engine::Ref<EndGame> self = this;
    diamondsAnimator->addEventListener(ADD_DIAMOND_EVENT, [self] {
      if (self.alive())
        self->animateNextDiamondAchievement();
    });
  }
  trigger(scoreAnimator, songAccuracy == 1.0f ? "animate100" : "animate");
  trigger(diamondsAnimator, "addDiamond");
}

// Each event finishes the previous award and starts the next. From index 0, with 3 diamonds shown
// and awards of 10 and 5, the first call only announces "+10"; the second raises the count to 13
// and announces "+5"; the third raises it to 18 and shows the button. The count relies on one
// event per trigger, as the index stops at the end of the list.
void EndGame::animateNextDiamondAchievement() {
  const int shown = static_cast<int>(Diamonds.size());
  if (currentDiamondIndex > 0 && currentDiamondIndex <= shown) {
    currentDiamondCount += Diamonds[static_cast<std::size_t>(currentDiamondIndex - 1)].amount;
    showDiamondCount(currentDiamondCount);
  }
  if (currentDiamondIndex < shown) {
    const DiamondEvent& next = Diamonds[static_cast<std::size_t>(currentDiamondIndex)];
    if (diamondAdd.alive())
      diamondAdd->setText(plus(next.amount));
    if (diamondText.alive())
      diamondText->setText(next.name);
    ++currentDiamondIndex;
    trigger(diamondsAnimator, "addDiamond");
  } else if (x5Button.alive()) {
    x5Button->setActive(true);
  }
}

void EndGame::x5ButtonClicked() {
  AudioNodeLibrary::playNewInstanceOfSoundEffect(SoundEffectId::CLICK_OK, 1);
  engine::RewardedAds& ads = engine::rewardedAds();
  if (!ads.isReady(PLACEMENT)) {
    engine::log(std::string("Ads not ready for placement '") + PLACEMENT + "'");
    return;
  }
  // Registered before show(), so that the callbacks of this video reach the screen.
  listenToAds();
  ads.show(PLACEMENT);
}

void EndGame::listenToAds() {
  if (listening_)
    return;  // a second try after a skipped video must not credit twice
  engine::rewardedAds().addListener(this);
  listening_ = true;
}

void EndGame::playSong(std::string_view id) {
  engine::log("Playing: " + std::string(id));
  AudioNodeLibrary::playNewInstanceOfSoundEffect(SoundEffectId::CLICK_CONFIRM, 1);
  // The new string is built before the assignment, so `id` may itself be a view of
  // CurrentLevel::songId. It must be set before the scene loads, because this record carries the
  // choice across.
  CurrentLevel::songId = std::string(id);
  if (engine::App* app = engine::App::current())
    app->scenes().loadScene("LoadingScene");
}

void EndGame::onAdsReady(std::string_view) {}

void EndGame::onAdsDidError(std::string_view message) {
  engine::log(std::string(message));
}

void EndGame::onAdsDidStart(std::string_view) {}

void EndGame::onAdsDidFinish(std::string_view, engine::ShowResult result) {
  switch (result) {
    case engine::ShowResult::Skipped:
      engine::log("The ad was skipped before reaching the end.");
      return;
    case engine::ShowResult::Failed:
      engine::log("Ad Failed.");
      return;
    case engine::ShowResult::Finished:
      break;
  }
  engine::log("The ad was successfully shown.");
  // Further finished videos pay nothing while this component lives; a skipped or failed one
  // returns earlier and leaves the bonus open for another try.
  if (rewarded_)
    return;
  rewarded_ = true;
  if (x5Button.alive())
    x5Button->setActive(false);
  // With a total of 18 this adds 4 * 18 = 72 to the 18 already credited, and the display shows the
  // full "+90".
  UserData::addDiamonds((VIDEO_MULTIPLIER - 1) * totalDiamonds);
  showDiamondCount(VIDEO_MULTIPLIER * totalDiamonds);
}

void EndGame::showDiamondCount(int count) {
  if (!diamondCount.alive())
    return;
  diamondCount->setText(plus(count));
  // Hidden at the start when the song gave none; visible once there is something to count.
  diamondCount->setColor(diamondCount->color().withAlpha(1));
}

}  // namespace game
