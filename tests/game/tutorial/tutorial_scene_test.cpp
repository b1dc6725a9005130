// "TutorialScene" played whole and headless: the forward tutorial completed by a motion trace of
// flicks at the targets' times (the hand demonstrating each one just before), the dialog's
// press taking the player to the tier's first song, the clock re-anchored by an application
// pause before and after the loop clip has wrapped, the way in for the first tutorial, and the
// instruction lines for a keyboard player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/services/services.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/constants.h"
#include "game/menus/modal.h"
#include "game/menus/scene_names.h"
#include "game/progress/current_level.h"
#include "game/progress/game_progress.h"
#include "game/songs/songs.h"
#include "game/tutorial/scene/tutorial_debug_state.h"
#include "game/tutorial/scene/tutorial_view_controller.h"
#include "tests/game/tutorial/scene_play.h"

namespace game {
namespace {

TEST(TutorialSceneTest, FlicksAtTheTargetsCompleteTheTutorialAndTheDialogLeadsToTheFirstSong) {
  ScenePlay p;
  ASSERT_TRUE(p.open("poum"));
  std::vector<std::string> clips;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(p.hitNextTarget()) << "target " << i;
    clips.push_back(p.controller->handPhoneAnimator->currentClip());
  }
  EXPECT_EQ(p.controller->currentAnimationCount, 4);
  EXPECT_EQ(clips, std::vector<std::string>(4, "move"));  // each target demonstrated first
  p.world.app().runFrames(60);
  Modal* modal = p.controller->modal.get();
  ASSERT_TRUE(modal);
  EXPECT_TRUE(p.run().paused);
  EXPECT_EQ(modal->title->text(), "GOOD JOB!");
  EXPECT_EQ(modal->buttonText->text(), "LET'S GO!");
  const std::string state = tutorialDebugState(p.world.app());
  EXPECT_NE(state.find("\"hits\":4"), std::string::npos) << state;
  EXPECT_NE(state.find("\"ok\":["), std::string::npos) << state;
  EXPECT_EQ(engine::prefs().getString(Constants::SETTINGS_LAST_TUTORIAL_ID_COMPELTED, ""), "poum");
  EXPECT_TRUE(GameProgress::isTutorialCompleteForTier(Songs::getTierIdForTutorialId("poum")));
  // The fade covers the dialog.
  engine::SceneObject* canvas = p.controller->canvas.get();
  EXPECT_EQ(canvas->child(canvas->childCount() - 1), p.controller->transition.get());
  // A tap on the dialog's button.
  p.world.app().runFrames(30);
  const auto corners = engine::ui::RectTransform::of(modal->okButton->object()).screenCorners();
  const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
  p.world.backend().queueTouch({1, centre, engine::TouchPhase::BEGAN, 0});
  p.world.app().step();
  p.world.backend().queueTouch({1, centre, engine::TouchPhase::ENDED, 0});
  ASSERT_TRUE(p.world.app().runUntil(
      [&] { return p.world.app().scenes().activeScene().name() == scene_names::LOADING_SCENE; },
      120));
  Songs::initializeSynchronously();
  EXPECT_EQ(CurrentLevel::songId,
            Songs::getTierWithId(Songs::getTierIdForTutorialId("poum"))->songIds.front());
}

TEST(TutorialSceneTest, APauseBeforeOrAfterTheLoopWrapsReanchorsTheClockOnTheMusic) {
  struct Case {
    double pauseAt;  ///< tutorial time, seconds
    const char* when;
  };
  // The intro lasts 4.8 s and the loop 9.6 s: the loop first wraps at 14.4 s.
  const Case cases[] = {{9, "before the wrap"}, {17, "after the first wrap"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    ScenePlay p;
    ASSERT_TRUE(p.open("poum"));
    p.runUntilTutorialTime(c.pauseAt);
    const float before = p.controller->audioTime;
    const int judgedBefore = p.run().totalNumberOfNodes;
    p.world.backend().queuePauseChange(true);
    p.world.app().runFrames(300);  // five seconds in the background
    p.world.backend().queuePauseChange(false);
    p.world.app().runFrames(3);
    EXPECT_NEAR(p.controller->audioTime, before, 0.1);
    EXPECT_EQ(p.run().totalNumberOfNodes, judgedBefore);  // nothing judged against the pause
    EXPECT_TRUE(p.hitNextTarget());
  }
}

TEST(TutorialSceneTest, TheFirstTutorialHidesTheBackButtonUntilItIsComplete) {
  ScenePlay p;
  ASSERT_TRUE(p.open("poum"));
  EXPECT_FALSE(p.controller->backButton->activeSelf());
  GameProgress::setTutorialCompleteForTier(Songs::getTierIdForTutorialId("poum"));
  p.world.app().scenes().loadScene(scene_names::TUTORIAL_SCENE);
  p.world.app().runFrames(3);
  const auto found = p.world.app().scenes().findObjectsOfType<TutorialViewController>();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found.front()->backButton->activeSelf());
}

TEST(TutorialSceneTest, TheInstructionsNameTheKeyForAKeyboardPlayer) {
  struct Case {
    const char* id;
    const char* phone;
    const char* keyboard;
  };
  const Case cases[] = {
      {"poum", "FLICK YOUR WRIST FORWARD", "FLICK YOUR WRIST FORWARD\nKEY: \xE2\x86\x91"},
      {"tchic", "FLICK YOUR WRIST TOWARDS YOU", "FLICK YOUR WRIST TOWARDS YOU\nKEY: \xE2\x86\x93"},
      {"up", "MOVE UPWARDS SHARPLY", "MOVE UPWARDS SHARPLY\nKEY: SPACE"},
      {"nonsense", "FLICK YOUR WRIST FORWARD", "FLICK YOUR WRIST FORWARD\nKEY: \xE2\x86\x91"},
  };
  ScenePlay p;
  ASSERT_TRUE(p.open("tchic"));
  EXPECT_EQ(p.controller->tutorialText1->text(), "FLICK YOUR WRIST TOWARDS YOU");
  for (const Case& c : cases) {
    EXPECT_EQ(p.controller->instructionsFor(c.id, false).first, c.phone) << c.id;
    EXPECT_EQ(p.controller->instructionsFor(c.id, true).first, c.keyboard) << c.id;
  }
}

}  // namespace
}  // namespace game
