// The "EndGame" results screen on the headless App (60 frames a second), opened after a result
// left in CurrentLevel: the achievements and the diamonds credited at once, the best-score label,
// the accuracy's colour and percent, the hearts and the newly opened tier, the diamond
// animation walking through the achievements, and the ×5 video through the test provider.
#include "game/progress/screens/end_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/services/services.h"
#include "engine/services/test_rewarded_ads.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/i18n.h"
#include "game/foundation/ui_colors.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/score.h"
#include "game/menus/widgets/hearts.h"
#include "game/progress/current_level.h"
#include "game/progress/game_progress.h"
#include "game/progress/user_data.h"
#include "game/songs/songs.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

// A tier-1 song of the built catalogue; tier 1 asks 5 hearts to open tier 2.
constexpr char SONG[] = "NeonDrive";
// Diamonds the player owns before the screen opens; gained() subtracts them to leave what the
// screen itself credits.
constexpr int START_BALANCE = 100;

// What the finished play leaves behind. The defaults describe 3 hearts at 87% with no diamonds
// collected, and a test names just the fields it is about.
struct Result {
  int hearts = 3;
  float accuracy = 0.87f;
  int diamonds = 0;
};

struct Stored {
  int playCount = 1;  ///< plays of SONG before this one
  Score best{0, 0};   ///< SONG's stored best
  // When false no last date is stored, and the screen adds the award for the first game of the
  // day.
  bool playedToday = true;
  int totalHearts = 0;
  // Without this flag a newly reached tier is not announced, as the OpenedTierTest cases show.
  bool tier1TutorialDone = true;
};

// Stores the player's progress, leaves a result in CurrentLevel and opens the screen on both. The
// clock override and the ads provider are shared by the whole process, so the destructor puts them
// back for the tests that follow.
class EndGameTest : public ::testing::Test {
 protected:
  EndGameTest() {
    // A fixed day makes the stored date predictable: 2026 * 10000 + 3 * 100 + 14 = 20260314.
    engine::setLocalNowOverride(engine::LocalDateTime{2026, 3, 14, 12, 0, 0});
    auto provider = std::make_unique<engine::TestRewardedAds>();
    // Ownership moves to the engine on the next line, so this pointer is for use only while that
    // provider stays installed.
    ads = provider.get();
    engine::setRewardedAds(std::move(provider));
  }
  ~EndGameTest() override {
    engine::setRewardedAds(nullptr);
    engine::setLocalNowOverride(std::nullopt);
  }

  /// Stores `stored`, leaves `result` in CurrentLevel and opens the screen.
  EndGame& open(const Result& result, const Stored& stored = {}) {
    // With playCount 0 the loop does nothing and SONG stays a new level, which changes both the
    // awards and the best-score label.
    for (int i = 0; i < stored.playCount; ++i)
      UserData::incrementPlayCountForLevel(SONG);
    UserData::setBestForLevel(stored.best, SONG);
    if (stored.playedToday)
      UserData::setLastDatePlayed();
    GameProgress::addToNumberOfHearts(stored.totalHearts);
    if (stored.tier1TutorialDone)
      GameProgress::setTutorialCompleteForTier("TIER_1");
    UserData::addDiamonds(START_BALANCE);
    // CurrentLevel is shared static state that the screen reads as it opens, so these fields must
    // be filled before world.open.
    CurrentLevel::songId = SONG;
    CurrentLevel::song = "Neon Drive";
    CurrentLevel::artist = "The Artist";
    CurrentLevel::hearts = result.hearts;
    CurrentLevel::accuracy = result.accuracy;
    CurrentLevel::diamonds = result.diamonds;
    // A fatal ASSERT returns without a value, which a function returning a reference does not
    // allow, hence EXPECT.
    EXPECT_TRUE(world.open("EndGame"));
    auto found = world.app().scenes().findObjectsOfType<EndGame>();
    EXPECT_EQ(found.size(), 1u);
    return *found.front();
  }

  // Joins each award's name and amount, as in "New Song! 5", so that one comparison covers order,
  // wording and value.
  static std::vector<std::string> names(const EndGame& e) {
    std::vector<std::string> out;
    for (const DiamondEvent& d : e.Diamonds)
      out.push_back(d.name + " " + std::to_string(d.amount));
    return out;
  }
  static int gained() { return UserData::getCurrentDiamondCount() - START_BALANCE; }
  // Adding 0.5 before the cast rounds to the nearest frame, so 1.2 seconds give 72 frames even if
  // the product falls just short of 72.
  void runSeconds(double seconds) {
    world.app().runFrames(static_cast<int>(seconds * 60 + 0.5));
    elapsed += seconds;
  }
  // Compares whole lines; a line that merely contains the text does not count.
  bool logged(const std::string& line) {
    for (const engine::LogLine& l : world.log().lines())
      if (l.text == line)
        return true;
    return false;
  }

  GameWorld world;
  engine::TestRewardedAds* ads = nullptr;
  double elapsed = 0;  ///< seconds run since the screen opened
};

TEST_F(EndGameTest, NewSongPerfectOnTheFirstGameOfTheDay) {
  EndGame& e =
      open({.hearts = 3, .accuracy = 1.0f, .diamonds = 7}, {.playCount = 0, .playedToday = false});
  EXPECT_EQ(names(e), (std::vector<std::string>{"First Game of the Day! 10", "New Song! 5",
                                                "100% Accuracy! 25"}));
  // 7 collected + 10 + 5 + 25 = 47.
  EXPECT_EQ(e.totalDiamonds, 47);
  EXPECT_EQ(gained(), 47) << "credited before any animation";
  // A first play has no earlier best to compare with, so the label is empty and transparent and
  // there is no best-score award.
  EXPECT_EQ(e.bestScore->text(), "");
  EXPECT_FLOAT_EQ(e.bestScore->color().a, 0);
  // The counter starts from the 7 collected diamonds although all 47 are already in the balance;
  // the awards are added to it by the animation.
  EXPECT_EQ(e.diamondCount->text(), "+7");
  EXPECT_EQ(e.songTitle->text(), "NEON DRIVE");
  EXPECT_EQ(e.songArtist->text(), "THE ARTIST");
  // Stored made no play of SONG, so it is the screen that has recorded this one.
  EXPECT_FALSE(UserData::isNewLevel(SONG));
  // Set back to 0 after the credit, so the same diamonds are not left behind to be counted again.
  EXPECT_EQ(CurrentLevel::diamonds, 0);
  EXPECT_EQ(UserData::getLastDatePlayed(), 20260314);
  EXPECT_EQ(e.scoreAnimator->currentClip(), "animate100");
  EXPECT_TRUE(ads->isInitialized()) << "the screen starts the ads service";
}

TEST_F(EndGameTest, GameOverBeatingAZeroHeartBest) {
  // Both results have 0 hearts, so accuracy decides: 0.6 beats 0.4 and earns the 5 diamonds.
  EndGame& e = open({.hearts = 0, .accuracy = 0.6f}, {.best = {0, 0.4f}, .totalHearts = 4});
  EXPECT_EQ(names(e), std::vector<std::string>{"New Best Score! 5"});
  EXPECT_EQ(gained(), 5);
  EXPECT_EQ(e.bestScore->text(), "NEW BEST!");
  EXPECT_EQ(e.bestScore->color(), UIColors::green);
  // A play with 0 hearts gets no success sound, even though it is stored as the new best.
  EXPECT_FALSE(e.successAudioSource->isPlaying());
  EXPECT_EQ(GameProgress::getCurrentNumberOfHearts(), 4);
  EXPECT_FLOAT_EQ(UserData::getCurrentBestForLevel(SONG).accuracy, 0.6f);
  EXPECT_EQ(e.hearts->getComponent<Hearts>()->hearts, 0);
}

TEST_F(EndGameTest, EqualToTheBestShowsTheTranslatedBestAndNoDiamonds) {
  i18n::setLocale("fr-FR");
  // Stored as 1 beforehand so that the 0 read at the end must come from the screen; the default of
  // -1 there rules out a missing entry.
  engine::prefs().setInt(Constants::SETTINGS_SHOULD_PROMPT_FOR_REVIEW, 1);
  // Hearts and accuracy both tie with the stored best. A new best has to be strictly better, so
  // the old one is shown and nothing is awarded.
  EndGame& e = open({.hearts = 2, .accuracy = 0.87f}, {.best = {2, 0.87f}, .totalHearts = 2});
  EXPECT_TRUE(e.Diamonds.empty());
  EXPECT_EQ(e.bestScore->text(), "MEILLEUR SCORE\xC2\xA0: 87%");  // a no-break space
  EXPECT_EQ(gained(), 0);
  EXPECT_FALSE(e.diamonds->activeSelf()) << "nothing to show: the panel is hidden";
  EXPECT_FLOAT_EQ(e.diamondCount->color().a, 0);
  EXPECT_TRUE(e.successAudioSource->isPlaying());
  EXPECT_EQ(GameProgress::getCurrentNumberOfHearts(), 2) << "no heart gained";
  EXPECT_EQ(engine::prefs().getInt(Constants::SETTINGS_SHOULD_PROMPT_FOR_REVIEW, -1), 0);
}

// The cases sit at the edges of the colours: 0.5 is red and 0.53 orange, 0.7 is still orange and
// 0.7001 green. The percent is cut, not rounded, so 0.999 shows 99%, and of these values only 1
// reaches 100% and the "animate100" clip.
struct AccuracyCase {
  float accuracy;
  const char* shown;
  engine::Color color;
  const char* trigger;
};

// GoogleTest finds this overload through the argument's type and uses it to describe a case, where
// it would otherwise print the struct's raw bytes.
void PrintTo(const AccuracyCase& c, std::ostream* os) {
  *os << "accuracy " << c.accuracy;
}

// EndGameTest is a plain fixture, so the parameter has to come from WithParamInterface as a second
// base.
class AccuracyTest : public EndGameTest, public ::testing::WithParamInterface<AccuracyCase> {};

TEST_P(AccuracyTest, ColourPercentAndTrigger) {
  const AccuracyCase& c = GetParam();
  // A new song: the result is the best, so only accuracy 1 earns the 100 % award.
  EndGame& e = open({.hearts = 3, .accuracy = c.accuracy}, {.playCount = 0});
  EXPECT_EQ(e.accuracy->text(), c.shown);
  EXPECT_EQ(e.accuracy->color(), c.color);
  EXPECT_EQ(e.accuracyProgressBarColor->color(), c.color);
  EXPECT_FLOAT_EQ(e.accuracyProgressBar->fillAmount(), c.accuracy);
  EXPECT_EQ(e.scoreAnimator->currentClip(), c.trigger);
  // With playCount 0 and a game already played today, the new-song award is the first entry; the
  // award for 100%, when earned, is therefore the second.
  const bool perfectAward = e.Diamonds.size() == 2 && e.Diamonds[1].amount == 25;
  EXPECT_EQ(perfectAward, c.accuracy == 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, AccuracyTest,
                         ::testing::Values(AccuracyCase{0.7f, "70%", UIColors::orange, "animate"},
                                           AccuracyCase{0.5f, "50%", UIColors::red, "animate"},
                                           AccuracyCase{0.7001f, "70%", UIColors::green, "animate"},
                                           AccuracyCase{0.999f, "99%", UIColors::green, "animate"},
                                           AccuracyCase{0.53f, "53%", UIColors::orange, "animate"},
                                           AccuracyCase{1.0f, "100%", UIColors::green,
                                                        "animate100"}));

// storedHearts is the total before the play, which gains 2 more. From 3 the total reaches the 5
// that tier 2 needs, from 0 it stops at 2; with the tier-1 tutorial undone, even 5 announces
// nothing.
struct TierCase {
  bool tier1TutorialDone;
  int storedHearts;
  const char* announced;
};

void PrintTo(const TierCase& c, std::ostream* os) {
  *os << (c.tier1TutorialDone ? "tutorial done, " : "tutorial not done, ") << c.storedHearts
      << " hearts stored";
}

class OpenedTierTest : public EndGameTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(OpenedTierTest, HeartsFromOneToThree) {
  const TierCase& c = GetParam();
  // The stored best has 1 heart and the play 3, so just the difference of 2 joins the total. The
  // accuracy, lower than the best, does not hold this back.
  open(
      {.hearts = 3, .accuracy = 0.8f},
      {.best = {1, 0.9f}, .totalHearts = c.storedHearts, .tier1TutorialDone = c.tier1TutorialDone});
  EXPECT_EQ(GameProgress::getCurrentNumberOfHearts(), c.storedHearts + 2);
  EXPECT_EQ(engine::prefs().getString(Constants::SETTINGS_LAST_TIER_ID_UNLOCKED, ""), c.announced);
}

INSTANTIATE_TEST_SUITE_P(Tutorials, OpenedTierTest,
                         ::testing::Values(TierCase{true, 3, "TIER_2"}, TierCase{false, 3, ""},
                                           TierCase{true, 0, ""}));

TEST_F(EndGameTest, TheDiamondAnimationCountsEachAchievementAfterItsRun) {
  EndGame& e =
      open({.hearts = 3, .accuracy = 0.9f, .diamonds = 3}, {.playCount = 0, .playedToday = false});
  ASSERT_EQ(e.Diamonds.size(), 2u);
  // The counter runs one award behind the amount on show: 3 while +10 appears, 3 + 10 = 13 while
  // +5 appears, then 13 + 5 = 18. After the last run the amount and its text stay and the ×5
  // button comes up.
  struct Step {
    // Seconds since the screen opened, not since the previous step.
    double at;
    const char* count;
    const char* add;
    const char* text;
    bool x5;
  };
  // Each "addDiamond" run lasts a second; its end counts the last one and starts the next.
  for (const Step& s :
       {Step{0.5, "+3", "", "", false}, Step{1.5, "+3", "+10", "First Game of the Day!", false},
        Step{2.5, "+13", "+5", "New Song!", false}, Step{3.5, "+18", "+5", "New Song!", true}}) {
    // Turns the absolute time into what is left to run: the step at 1.5 runs one second after the
    // step at 0.5.
    runSeconds(s.at - elapsed);
    SCOPED_TRACE(s.at);
    EXPECT_EQ(e.diamondCount->text(), s.count);
    EXPECT_EQ(e.diamondAdd->text(), s.add);
    EXPECT_EQ(e.diamondText->text(), s.text);
    EXPECT_EQ(e.x5Button->activeSelf(), s.x5);
  }
  EXPECT_EQ(gained(), 18) << "the animation credits nothing more";
}

class VideoTest : public EndGameTest {
 protected:
  /// A 12-diamond result with no achievement, animated to its end.
  EndGame& shownX5() {
    // 2 hearts at 0.8 do not beat the stored 3 at 0.9, the song is not new and the day has had its
    // first game, so the 12 collected diamonds are the whole result.
    EndGame& e = open({.hearts = 2, .accuracy = 0.8f, .diamonds = 12}, {.best = {3, 0.9f}});
    runSeconds(1.2);
    EXPECT_TRUE(e.x5Button->activeSelf());
    return e;
  }
};

TEST_F(VideoTest, AFinishedVideoMakesTheDiamondsCountFiveTimes) {
  EndGame& e = shownX5();
  ASSERT_EQ(gained(), 12);
  e.x5ButtonClicked();
  // 12 were credited when the screen opened, so the video adds the other four shares: 12 + 48 =
  // 60.
  EXPECT_EQ(gained(), 60);
  EXPECT_EQ(e.diamondCount->text(), "+60");
  EXPECT_FALSE(e.x5Button->activeSelf());
  EXPECT_TRUE(logged("The ad was successfully shown."));
}

TEST_F(VideoTest, ASkippedVideoLeavesTheOfferAndALaterOneCreditsOnce) {
  EndGame& e = shownX5();
  ads->outcome = engine::TestRewardedAds::Outcome::SKIP;
  e.x5ButtonClicked();
  EXPECT_TRUE(logged("The ad was skipped before reaching the end."));
  EXPECT_TRUE(e.x5Button->activeSelf());
  EXPECT_EQ(gained(), 12);
  ads->outcome = engine::TestRewardedAds::Outcome::FINISH;
  e.x5ButtonClicked();
  ads->show(EndGame::PLACEMENT);  // a provider that reports twice
  // Crediting the second report as well would give 60 + 48 = 108.
  EXPECT_EQ(gained(), 60);
}

TEST_F(VideoTest, NoVideoReadyOnlyLogs) {
  EndGame& e = shownX5();
  ads->ready = false;
  e.x5ButtonClicked();
  EXPECT_TRUE(logged("Ads not ready for placement 'rewardedVideo'"));
  // The readiness query is the last call recorded, so no video was requested after it.
  EXPECT_EQ(ads->calls.back(), "isReady rewardedVideo");
  EXPECT_TRUE(e.x5Button->activeSelf());
  EXPECT_EQ(gained(), 12);
}

// Does not go through open(), so nothing in this test fills CurrentLevel and the screen has to
// supply a result itself.
TEST_F(EndGameTest, OpenedAloneShowsASampleResultWithNothingMissing) {
  ASSERT_TRUE(world.open("EndGame"));
  EndGame& e = *world.app().scenes().findObjectsOfType<EndGame>().front();
  EXPECT_EQ(CurrentLevel::songId, Constants::SHORT_SONG_1);
  const SongData* song = Songs::getSongDataBySongId(Constants::SHORT_SONG_1);
  // Fatal, because the next line reads through the pointer.
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(CurrentLevel::song, song->songName);
  EXPECT_FALSE(e.songTitle->text().empty());
  EXPECT_GT(e.baseDiamonds, 0);
  EXPECT_TRUE(e.diamonds->activeSelf());
  EXPECT_FALSE(e.x5Button->activeSelf()) << "hidden until the diamond animation ends";
  for (const engine::LogLine& line : world.log().lines())
    EXPECT_EQ(line.text.find("missing"), std::string::npos) << line.text;
}

TEST_F(EndGameTest, PlaySongGoesThroughTheLoadingScene) {
  EndGame& e = open({});
  e.playSong("Skyline");
  // One frame has to run before the requested scene is the active one.
  world.app().runFrames(1);
  EXPECT_TRUE(logged("Playing: Skyline"));
  EXPECT_EQ(CurrentLevel::songId, "Skyline");
  EXPECT_EQ(world.app().scenes().activeScene().name(), "LoadingScene");
}

TEST_F(EndGameTest, StopsListeningWhenTheSceneEnds) {
  // 3 hearts tie with the best and 0.87 is below 0.9, so there is no award and the balance grows
  // by exactly 12.
  EndGame& e = open({.diamonds = 12}, {.best = {3, 0.9f}});
  // Holds the answer back, so the video is still pending when the scene changes.
  ads->answerAtOnce = false;
  e.x5ButtonClicked();
  world.app().scenes().loadScene("LoadingScene");
  world.app().runFrames(1);
  ads->answer();  // must not reach the freed screen
  // An answer credited after the scene has gone would show as 60.
  EXPECT_EQ(gained(), 12);
}

}  // namespace
}  // namespace game
