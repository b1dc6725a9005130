// Rewarded ads: the installed provider, the local provider's rules (with a card scripted by the
// test) and the test provider's outcomes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/local_rewarded_ads.h"
#include "engine/services/rewarded_ads.h"
#include "engine/services/test_rewarded_ads.h"

namespace engine {
namespace {

const char* resultName(ShowResult result) {
  switch (result) {
    case ShowResult::Finished:
      return "Finished";
    case ShowResult::Skipped:
      return "Skipped";
    case ShowResult::Failed:
      return "Failed";
  }
  // Reached only for a value outside the three named ones, since each case returns.
  return "?";
}

// Writes every callback into one journal.
class Journal : public RewardedAdsListener {
 public:
  // The text is copied into the journal, so a line stays valid after the view passed to the
  // callback has gone.
  void onAdsReady(std::string_view p) override { lines.push_back("ready " + std::string(p)); }
  void onAdsDidError(std::string_view m) override { lines.push_back("error " + std::string(m)); }
  void onAdsDidStart(std::string_view p) override { lines.push_back("start " + std::string(p)); }
  void onAdsDidFinish(std::string_view p, ShowResult r) override {
    lines.push_back("finish " + std::string(p) + " " + resultName(r));
    // Runs after the line is written, so the journal holds the finish even when the hook removes
    // this listener.
    if (onFinish)
      onFinish();
  }
  std::vector<std::string> lines;
  std::function<void()> onFinish;
};

// A card whose answer the test gives.
struct ScriptedCard : LocalAdCard {
  void open(std::string_view placement, double seconds,
            std::function<void(ShowResult)> answer) override {
    opened.emplace_back(placement);
    openedFor = seconds;
    done.push_back(std::move(answer));
  }
  std::vector<std::string> opened;
  double openedFor = 0;
  std::vector<std::function<void(ShowResult)>> done;
};

class LocalRewardedAdsTest : public ::testing::Test {
 protected:
  LocalRewardedAdsTest() {
    auto owned = std::make_unique<ScriptedCard>();
    // The raw pointer is taken before ownership moves to the provider; it lets the tests reach the
    // card but does not keep it alive.
    card = owned.get();
    ads.setCard(std::move(owned));
    ads.addListener(&journal);
  }
  LogCapture log;
  LocalRewardedAds ads;
  ScriptedCard* card = nullptr;
  Journal journal;
};

TEST_F(LocalRewardedAdsTest, InitialisingNeedsAGameId) {
  ads.initialize("");
  EXPECT_FALSE(ads.isInitialized());
  EXPECT_FALSE(ads.isReady(REWARDED_VIDEO_PLACEMENT));
  ASSERT_EQ(journal.lines.size(), 1u);
  // A match at position 0 means the line starts with "error "; the message after it is left open.
  // The later call with an id shows that a refused one does not block initialising.
  EXPECT_EQ(journal.lines[0].rfind("error ", 0), 0u);
  ads.initialize("game-7");
  EXPECT_TRUE(ads.isInitialized());
  EXPECT_EQ(ads.gameId(), "game-7");
  EXPECT_EQ(journal.lines.back(), "ready rewardedVideo");
  EXPECT_TRUE(ads.isReady(REWARDED_VIDEO_PLACEMENT));
}

TEST_F(LocalRewardedAdsTest, AShowThatCannotHappenFailsAtOnceAndIsLogged) {
  struct Case {
    const char* name;
    bool initialise;
    bool keepCard;
    bool alreadyShowing;
    const char* placement;
    const char* why;
  };
  const Case cases[] = {
      {"before initialise", false, true, false, "rewardedVideo", "not initialised"},
      {"unknown placement", true, true, false, "video", "unknown placement"},
      {"no card", true, false, false, "rewardedVideo", "no card"},
      {"a card already up", true, true, true, "rewardedVideo", "another ad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture lines;
    LocalRewardedAds local;
    auto owned = std::make_unique<ScriptedCard>();
    // Stays usable in the "no card" row too, where the card is not handed over and remains with
    // the local owner until the end of the pass.
    ScriptedCard& scripted = *owned;
    if (c.keepCard)
      local.setCard(std::move(owned));
    if (c.initialise)
      local.initialize("game");
    // This first show comes before the listener is added, so its start is not in the journal and
    // the one line expected belongs to the refused show. It also accounts for the single opened
    // card.
    if (c.alreadyShowing)
      local.show(REWARDED_VIDEO_PLACEMENT);
    Journal listener;
    local.addListener(&listener);
    local.show(c.placement);
    EXPECT_EQ(listener.lines,
              std::vector<std::string>{"finish " + std::string(c.placement) + " Failed"});
    EXPECT_EQ(scripted.opened.size(), c.alreadyShowing ? 1u : 0u);
    EXPECT_TRUE(lines.contains(c.why));
  }
}

TEST_F(LocalRewardedAdsTest, TheCardsAnswerIsTheResult) {
  ads.initialize("game");
  // One provider goes through all three results, so each answer must leave it ready for the next
  // show.
  for (ShowResult result : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
    journal.lines.clear();
    ads.show(REWARDED_VIDEO_PLACEMENT);
    ASSERT_FALSE(card->done.empty());
    EXPECT_EQ(card->opened.back(), "rewardedVideo");
    EXPECT_DOUBLE_EQ(card->openedFor, LocalRewardedAds::DURATION);
    EXPECT_TRUE(ads.showing());
    EXPECT_FALSE(ads.isReady(REWARDED_VIDEO_PLACEMENT));
    card->done.back()(result);
    card->done.back()(ShowResult::Finished);  // a second answer changes nothing
    EXPECT_EQ(journal.lines, (std::vector<std::string>{
                                 "start rewardedVideo",
                                 std::string("finish rewardedVideo ") + resultName(result)}));
    EXPECT_TRUE(ads.isReady(REWARDED_VIDEO_PLACEMENT));
  }
}

TEST_F(LocalRewardedAdsTest, AnOlderCardCannotEndANewerShow) {
  ads.initialize("game");
  ads.show(REWARDED_VIDEO_PLACEMENT);
  card->done.back()(ShowResult::Skipped);
  ads.show(REWARDED_VIDEO_PLACEMENT);
  journal.lines.clear();
  // The front callback belongs to the first show, which has already ended. Calling it while the
  // second card is up must neither report anything nor end that show.
  card->done.front()(ShowResult::Finished);
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_TRUE(ads.showing());
}

TEST_F(LocalRewardedAdsTest, AListenerMayLeaveFromItsOwnCallback) {
  ads.initialize("game");
  Journal second;
  ads.addListener(&second);
  ads.addListener(&second);  // added once only
  // The fixture's journal was added before the second one, so it hears of the finish first and
  // removes both while that call is still being delivered. The second must then miss the finish
  // and keep only its start, which appears once despite the double adding.
  journal.onFinish = [&] {
    ads.removeListener(&journal);
    ads.removeListener(&second);
  };
  ads.show(REWARDED_VIDEO_PLACEMENT);
  card->done.back()(ShowResult::Finished);
  EXPECT_EQ(journal.lines.back(), "finish rewardedVideo Finished");
  EXPECT_EQ(second.lines, std::vector<std::string>{"start rewardedVideo"});
}

TEST(RewardedAdsTest, TheLocalProviderIsInstalledByDefaultAndAfterNull) {
  auto test = std::make_unique<TestRewardedAds>();
  TestRewardedAds* installed = test.get();
  setRewardedAds(std::move(test));
  // The raw pointer is compared while its provider is still installed and is not used after the
  // replacement below.
  EXPECT_EQ(&rewardedAds(), installed);
  setRewardedAds(nullptr);
  EXPECT_NE(dynamic_cast<LocalRewardedAds*>(&rewardedAds()), nullptr);
  EXPECT_FALSE(rewardedAds().isInitialized());
}

TEST(TestRewardedAdsTest, ItEndsAShowAsToldAndRecordsTheCalls) {
  struct Case {
    TestRewardedAds::Outcome outcome;
    const char* last;
  };
  const Case cases[] = {
      {TestRewardedAds::Outcome::FINISH, "finish rewardedVideo Finished"},
      {TestRewardedAds::Outcome::SKIP, "finish rewardedVideo Skipped"},
      {TestRewardedAds::Outcome::FAIL, "finish rewardedVideo Failed"},
      {TestRewardedAds::Outcome::ERROR, "error test ad error"},
  };
  for (const Case& c : cases) {
    // Each outcome runs twice, answered within show() or held until answer() is called, and must
    // leave the same journal both ways.
    for (bool atOnce : {true, false}) {
      SCOPED_TRACE(c.last + std::string(atOnce ? " at once" : " when told"));
      TestRewardedAds ads;
      Journal journal;
      ads.addListener(&journal);
      ads.outcome = c.outcome;
      ads.answerAtOnce = atOnce;
      ads.initialize("g");
      // Being not ready only changes what isReady reports; the show below still starts and ends as
      // the outcome says.
      ads.ready = false;
      EXPECT_FALSE(ads.isReady(REWARDED_VIDEO_PLACEMENT));
      ads.show(REWARDED_VIDEO_PLACEMENT);
      EXPECT_EQ(ads.pending(), !atOnce);
      // Returns true only when a show was waiting. The second call finds nothing pending in either
      // mode and adds no line to the journal.
      EXPECT_EQ(ads.answer(), !atOnce);
      EXPECT_FALSE(ads.answer());
      EXPECT_EQ(journal.lines, (std::vector<std::string>{"start rewardedVideo", c.last}));
      EXPECT_EQ(ads.calls, (std::vector<std::string>{"initialize g", "isReady rewardedVideo",
                                                     "show rewardedVideo"}));
    }
  }
}

}  // namespace
}  // namespace engine
