// The game-over overlay in a scene of its own: the countdown, the two ways to continue, and every
// way on to the results ("AdScene", a stand-in here).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/services/test_rewarded_ads.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/circular_progress_bar.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/i18n.h"
#include "game/foundation/singleton_scene_object.h"
#include "game/foundation/ui_colors.h"
#include "game/gameplay/game_manager.h"
#include "game/progress/screens/game_over_screen.h"
#include "game/progress/user_data.h"
#include "game/scenes/game_over_templates.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

using Outcome = engine::TestRewardedAds::Outcome;

constexpr char TEST_SCENE[] = "GameOverTest";

// Stands in for the game: it counts how often the overlay asks to resume and ignores the other
// events.
struct CountingGameManager : GameManager {
  void gameOver() override {}
  void levelComplete() override {}
  void finishLineJustReached() override {}
  void resumeFromGameOver() override { ++resumes; }
  void addDiamond() override {}
  int resumes = 0;
};

// A scene with the CoroutineUtils host, a canvas and the overlay; "AdScene" marks the results.
class OverlayWorld {
 public:
  // With withHost false the scene has no SingletonSceneObject, a state in which the overlay must
  // still find its way to the results.
  explicit OverlayWorld(bool withHost = true) {
    auto owned = std::make_unique<engine::TestRewardedAds>();
    ads = owned.get();
    engine::setRewardedAds(std::move(owned));
    auto& scenes = world.app().scenes();
    // The scene builder captures this and fills screen when it runs, so the object has to stay
    // where it was constructed.
    scenes.registerScene(TEST_SCENE, [this, withHost] {
      if (withHost)
        engine::SceneObject::create("Host").addComponent<SingletonSceneObject>();
      engine::SceneObject& canvas = engine::SceneObject::create("Canvas");
      canvas.addComponent<engine::ui::Canvas>();
      screen = createGameOverOverlay(canvas);
      screen->gameManager = &manager;
    });
    // An empty scene is enough, because the tests just ask whether it is the active one.
    scenes.registerScene(GameOverScreen::END_GAME_SCENE, [] {});
    scenes.loadScene(TEST_SCENE);
    // The scene is built while these frames run; from here on screen can be used.
    world.app().runFrames(2);
  }
  ~OverlayWorld() { engine::setRewardedAds(nullptr); }

  // What the game scene controller does at a game over.
  void gameOver() {
    screen->object().setActive(true);
    screen->startCountdown();
    screen->fadeIn();
    // Later calls to runTo count from this moment, so a second gameOver() also restarts the test's
    // clock.
    since = engine::time().time();
  }
  // Runs frames until `seconds` have passed since the last gameOver().
  void runTo(double seconds) {
    // The margin of 1e-9 keeps rounding in the summed frame times from costing an extra frame. A
    // target that has already passed runs nothing.
    while (engine::time().time() < since + seconds - 1e-9)
      world.app().step();
  }
  // Calls the handler directly, with no pointer involved, so it is up to the screen to refuse a
  // press that comes too late.
  void press(const engine::Ref<engine::SceneObject>& control) {
    control->getComponent<engine::ui::Button>()->onClick.invoke();
  }
  bool atResults() { return world.app().scenes().activeScene().name() == "AdScene"; }
  std::string number() const { return screen->countdownProgressBar->text(); }
  float ring() const { return screen->countdownProgressBar->value(); }
  // Searches the overlay's direct children; an overlay without a "Title" child gives an empty
  // string.
  std::string title() const {
    for (engine::SceneObject* child : screen->object().children()) {
      if (child->name() == "Title")
        return child->getComponent<engine::ui::Text>()->text();
    }
    return "";
  }

  GameWorld world{{.registerGame = false}};
  engine::TestRewardedAds* ads = nullptr;
  CountingGameManager manager;
  engine::Ref<GameOverScreen> screen;
  double since = 0;
};

TEST(GameOverScreenTest, TheRingCountsDownFromFiveAndLeavesForTheResults) {
  OverlayWorld w;
  w.gameOver();
  w.world.app().step();
  EXPECT_TRUE(w.screen->countdownProgressBar->countdownMode());
  EXPECT_EQ(w.screen->countdownProgressBar->ring().color(), UIColors::green);
  EXPECT_EQ(w.screen->animator->currentClip(), "fadeIn");
  // Starts with the number on show and then takes changes only, so a number that lasts many frames
  // is listed once.
  std::vector<std::string> shown{w.number()};
  double zeroAt = -1;
  // The limit of 8 seconds ends the loop if the overlay never leaves; normally it reaches 0 at 6
  // seconds and leaves after the transition delay.
  while (!w.atResults() && engine::time().time() < w.since + 8) {
    if (engine::time().time() - w.since < 1) {
      EXPECT_FLOAT_EQ(w.ring(), 100);
    }
    w.world.app().step();
    // The overlay goes away with its scene, so atResults() has to be asked before number() reads
    // the screen.
    if (!w.atResults() && w.number() != shown.back()) {
      shown.push_back(w.number());
      if (w.number() == "0")
        zeroAt = engine::time().time();
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  ASSERT_TRUE(w.atResults());
  // One second of waiting plus five of countdown.
  EXPECT_NEAR(zeroAt - w.since, 6.0, 0.1);
  EXPECT_NEAR(engine::time().time() - zeroAt, GameOverScreen::TRANSITION_DELAY, 0.04);
}

TEST(GameOverScreenTest, TheRingDrainsOverFiveSecondsAfterTheFirst) {
  OverlayWorld w;
  w.gameOver();
  w.runTo(3.5);
  // Of the 3.5 seconds the first does not count, which leaves 2.5 of 5 and half a ring. The 2.5
  // seconds still to go are rounded up to "3".
  EXPECT_NEAR(w.ring(), 50, 1);
  EXPECT_EQ(w.number(), "3");
}

TEST(GameOverScreenTest, TheVideosEndDecidesBetweenResumingAndTheResults) {
  struct Case {
    const char* name;
    bool ready;
    Outcome outcome;
    bool resumes;
    const char* logged;
  };
  // One case for each way a video request can end: the one watched to the end resumes the game,
  // the other four lead to the results.
  const Case cases[] = {
      {"no video ready", false, Outcome::FINISH, false,
       "Ads not ready for placement 'rewardedVideo'"},
      {"watched to the end", true, Outcome::FINISH, true, "-------> Continue With Ad"},
      {"skipped", true, Outcome::SKIP, false, "The ad was skipped before reaching the end."},
      {"failed", true, Outcome::FAIL, false, "Ad Failed."},
      {"service error", true, Outcome::ERROR, false, "test ad error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OverlayWorld w;
    w.ads->ready = c.ready;
    w.ads->outcome = c.outcome;
    // Keeps the video open until answer() is called, so the test chooses when it ends.
    w.ads->answerAtOnce = false;
    w.gameOver();
    // The ring started at 1 second, so this press has to stop a countdown that is already running.
    w.runTo(2.2);
    w.press(w.screen->continueWithAd);
    EXPECT_EQ(w.screen->animator->currentClip(), "fadeIn");  // fadeBack starts next update
    EXPECT_EQ(w.ads->pending(), c.ready);
    // The way on is decided at the press when no video is ready, else when the video ends.
    const double decidedAt = c.ready ? 4 : 2.2;
    if (c.ready) {
      w.runTo(decidedAt);
      w.ads->answer();
    }
    // Looks 0.05 seconds before and after the expected change, so leaving too early fails as well
    // as leaving too late.
    w.runTo(decidedAt + GameOverScreen::TRANSITION_DELAY - 0.05);
    EXPECT_FALSE(w.atResults());
    w.runTo(decidedAt + GameOverScreen::TRANSITION_DELAY + 0.05);
    EXPECT_EQ(w.atResults(), !c.resumes);
    // Well past the time at which the countdown would have left by itself, so a resumed game that
    // is still here shows that it was stopped.
    w.runTo(12);
    EXPECT_EQ(w.atResults(), !c.resumes);
    EXPECT_EQ(w.manager.resumes, c.resumes ? 1 : 0);
    EXPECT_TRUE(w.world.log().contains(c.logged));
    if (!c.ready) {
      EXPECT_EQ(w.ads->calls, std::vector<std::string>{"isReady rewardedVideo"});
    }
  }
}

TEST(GameOverScreenTest, AChoiceInTheFirstSecondStopsTheCountdownForGood) {
  for (bool withDiamonds : {false, true}) {
    SCOPED_TRACE(withDiamonds ? "diamonds" : "video");
    OverlayWorld w;
    // Exactly the price of one continue; the video pass leaves it unspent.
    UserData::addDiamonds(50);
    w.ads->answerAtOnce = false;  // the video is still playing
    w.gameOver();
    // The ring starts after one second, so at this point it is the waiting start that has to be
    // cancelled, not a running countdown.
    w.runTo(0.5);
    w.press(withDiamonds ? w.screen->continueWithDiamonds : w.screen->continueWithAd);
    // A countdown that had gone on would have reached 0 at 6 seconds and left by now.
    w.runTo(8);
    EXPECT_FALSE(w.screen->countingDown);
    EXPECT_EQ(w.number(), "5");
    EXPECT_FALSE(w.atResults());
    EXPECT_EQ(w.manager.resumes, withDiamonds ? 1 : 0);
  }
}

TEST(GameOverScreenTest, FiftyDiamondsBuyAContinueAndFortyNineDoNot) {
  struct Case {
    int balance;
    int left;
    bool resumes;
  };
  // A continue costs 50: 50 - 50 = 0 and 120 - 50 = 70. With 49 the balance is untouched, the
  // countdown goes on and the results follow.
  for (const Case& c : {Case{50, 0, true}, Case{49, 49, false}, Case{120, 70, true}}) {
    SCOPED_TRACE(c.balance);
    OverlayWorld w;
    UserData::addDiamonds(c.balance);
    w.gameOver();
    w.runTo(2.5);
    w.press(w.screen->continueWithDiamonds);
    EXPECT_EQ(UserData::getCurrentDiamondCount(), c.left);
    EXPECT_EQ(w.manager.resumes, c.resumes ? 1 : 0);
    EXPECT_EQ(w.screen->countingDown, !c.resumes);
    w.press(w.screen->continueWithDiamonds);  // a second press during the fade back
    // The case of 120 matters here: the 70 left would pay for another continue, so the second
    // press is refused and not merely too expensive.
    EXPECT_EQ(UserData::getCurrentDiamondCount(), c.left);
    w.runTo(3);
    // Faded back and switched off after a continue, so it neither draws nor takes the pointer.
    EXPECT_EQ(w.screen->object().activeSelf(), !c.resumes);
    w.runTo(7);
    EXPECT_EQ(w.atResults(), !c.resumes);
  }
}

TEST(GameOverScreenTest, APressAfterZeroDoesNothing) {
  OverlayWorld w;
  UserData::addDiamonds(50);
  w.gameOver();
  // Stops at the first frame that shows "0", while the transition delay still keeps the overlay on
  // screen.
  while (w.number() != "0")
    w.world.app().step();
  w.press(w.screen->continueWithDiamonds);
  w.press(w.screen->continueWithAd);
  EXPECT_FALSE(w.screen->buttonsEnabled);
  EXPECT_EQ(UserData::getCurrentDiamondCount(), 50);
  // The late press is dropped before the provider is even asked whether a video is ready.
  EXPECT_TRUE(w.ads->calls.empty());
  w.runTo(8);
  EXPECT_TRUE(w.atResults());
  EXPECT_EQ(w.manager.resumes, 0);
}

TEST(GameOverScreenTest, ASecondGameOverStartsOverAtFive) {
  OverlayWorld w;
  UserData::addDiamonds(100);
  w.gameOver();
  w.runTo(0.3);
  w.press(w.screen->continueWithDiamonds);
  w.runTo(0.7);
  // Lost again before the first countdown would have started: it starts a second after this one.
  w.gameOver();
  EXPECT_EQ(w.number(), "5");
  EXPECT_FLOAT_EQ(w.ring(), 100);
  // The clock restarted at the second game over, so this is 0.7 + 0.5 = 1.2 seconds after the
  // first one, past the 1 second at which its countdown would have started.
  w.runTo(0.5);
  EXPECT_FALSE(w.screen->countingDown);
  w.runTo(3.5);
  EXPECT_EQ(w.number(), "3");
  w.press(w.screen->continueWithDiamonds);
  EXPECT_EQ(w.manager.resumes, 2);
  // Two continues at 50 each use up the 100.
  EXPECT_EQ(UserData::getCurrentDiamondCount(), 0);
}

TEST(GameOverScreenTest, TheTitleIsTranslatedWhenTheOverlayFirstShows) {
  OverlayWorld w;
  // The overlay was built before this change of locale, so a French title shows that the text is
  // translated when the overlay appears, not when it is created.
  ASSERT_TRUE(i18n::setLocale("fr-FR"));
  w.gameOver();
  w.world.app().step();
  EXPECT_EQ(w.title(), i18n::__("CONTINUE?"));
  // Rules out a lookup that merely hands back its key, which the check above would accept.
  EXPECT_NE(w.title(), "CONTINUE?");
}

TEST(GameOverScreenTest, WithoutASceneHostTheOverlayStillLeaves) {
  // Here nothing in the scene can host the delayed steps, yet the countdown must still end at the
  // results and the log must name the missing host.
  OverlayWorld w(false);
  w.gameOver();
  w.runTo(8);
  EXPECT_TRUE(w.atResults());
  EXPECT_TRUE(w.world.log().contains("no SingletonSceneObject"));
}

}  // namespace
}  // namespace game
