// The loading screen: the bar and its knob, the second half's fixed pace whatever the load's
// speed, the held activation that only the end of the fade releases, the forced no-gyroscope tip
// that leads to the tutorial, and the tip's picture when the bake lacks it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/constants.h"
#include "game/menus/loading_scene.h"
#include "game/menus/scene_fade.h"
#include "game/menus/scene_names.h"
#include "game/progress/current_level.h"
#include "game/progress/screens/tips_of_the_day.h"
#include "tests/game/menus/flow_world.h"

namespace game {
namespace {

using engine::SceneObject;
namespace names = scene_names;

LoadingScene* findLoading(FlowWorld& flow) {
  const auto found = flow.scenes().findObjectsOfType<LoadingScene>();
  return found.empty() ? nullptr : found.front();
}

// An image without a sprite gives the empty text, so a hidden picture can be compared like any
// other.
std::string pictureOf(const engine::ui::Image& image) {
  return image.sprite() ? image.sprite()->name : "";
}

// Here knobX is an offset subtracted from the knob's position along the bar, not the position
// itself.
struct BarCase {
  float width;
  float knobX;
  float percent;
};

TEST(LoadingBar, ShowsTheProgressAndIgnoresTheValueAlreadyShown) {
  FlowWorld flow;
  const BarCase cases[] = {{1673, 20, 0.25f}, {1673, 20, 1}, {800, 0, 0.5f}, {1000, 50, 0.001f}};
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.percent);
    SceneObject& bar = SceneObject::create("Bar");
    auto& loading = bar.addComponent<LoadingScene>();
    loading.progressWidth = c.width;
    loading.knobX = c.knobX;
    auto& fill = SceneObject::create("Fill", &bar).addComponent<engine::ui::Image>();
    auto& knob = SceneObject::create("Knob", &bar).addComponent<engine::ui::Image>();
    loading.progress = &fill;
    loading.knob = &knob;

    loading.setProgress(c.percent);
    EXPECT_FLOAT_EQ(loading.currentProgress, c.percent);
    EXPECT_FLOAT_EQ(fill.fillAmount(), c.percent);
    // The knob follows the end of the fill, less its offset: for a width of 1673 at 0.25 with
    // knobX 20 that is 418.25 - 20 = 398.25.
    EXPECT_FLOAT_EQ(knob.object().localPosition().x, c.width * c.percent - c.knobX);

    // The same value again changes nothing, not even what was moved meanwhile.
    knob.object().setLocalPosition({-999, 0, 0});
    fill.setFillAmount(0.123f);
    loading.setProgress(c.percent);
    EXPECT_FLOAT_EQ(knob.object().localPosition().x, -999);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.123f);
  }
}

// What the bar showed, frame by frame, until the loaded scene replaced the loading screen.
struct LoadRun {
  // One value per frame, read before that frame's step, so the index is the frame number.
  std::vector<float> shown;
  int fullFrame = -1;  // the first frame with the bar above 0.999
  // True when, at the full frame, the target's load had been started but was not yet done.
  bool heldWhenFull = false;
  int switchFrame = -1;  // the frame at whose end the loaded scene came in
  std::string finalScene;
};

// Stops when the loading scene is replaced or after maxFrames; in the second case finalScene is
// still the loading scene.
LoadRun runLoad(FlowWorld& flow, int maxFrames) {
  LoadRun run;
  EXPECT_TRUE(flow.world.open(names::LOADING_SCENE, 1));
  // The active scene is checked before each lookup, because findLoading returns null after the
  // switch and the body uses the result unchecked.
  for (int frame = 0; frame < maxFrames && flow.activeScene() == names::LOADING_SCENE; ++frame) {
    LoadingScene* loading = findLoading(flow);
    run.shown.push_back(loading->currentProgress);
    if (run.fullFrame < 0 && loading->currentProgress > LoadingScene::FULL) {
      run.fullFrame = frame;
      run.heldWhenFull = loading->game && !loading->game->isDone();
    }
    flow.world.app().step();
    // Overwritten on every pass, so what remains is the frame whose step brought in the new scene.
    run.switchFrame = frame;
  }
  run.finalScene = flow.activeScene();
  return run;
}

TEST(LoadingBar, SecondHalfTakes223FramesHoweverFastTheLoad) {
  // The slice counts stand for a quick, a middling and a slow load; the second half must take
  // equally long for all three.
  for (int slices : {1, 3, 40}) {
    SCOPED_TRACE(slices);
    FlowWorld flow;
    flow.standIn(names::GAME_SCENE, slices);
    const LoadRun run = runLoad(flow, 600);

    int firstHalf = 0;
    // Finds the first frame above one half and checks on the way that the bar never moves
    // backwards.
    while (firstHalf < static_cast<int>(run.shown.size()) && run.shown[firstHalf] <= 0.5f) {
      if (firstHalf > 0) {
        EXPECT_GE(run.shown[firstHalf], run.shown[firstHalf - 1]);
      }
      ++firstHalf;
    }
    ASSERT_GT(run.fullFrame, 0) << run.finalScene << " after " << run.shown.size() << " frames, "
                                << (run.shown.empty() ? -1 : run.shown.back());
    // Counts both ends: if frame 10 is the first above one half, the bar must be full at frame
    // 232, as 232 - 10 + 1 = 223.
    EXPECT_EQ(run.fullFrame - firstHalf + 1, 223);
    EXPECT_GE(firstHalf, slices);  // the first half follows the load itself
    // Full, the scene is still held back until the fade has run to its end.
    EXPECT_TRUE(run.heldWhenFull);
    // Turns the fade's length into frames of the headless clock; the tolerance of one frame covers
    // a fade that does not end exactly on a frame.
    const double fadeFrames = scene_fade::FADE_SECONDS / flow.world.backend().frameLength();
    EXPECT_NEAR(run.switchFrame - run.fullFrame, fadeFrames, 1);
    EXPECT_EQ(run.finalScene, names::GAME_SCENE);
    EXPECT_EQ(flow.builds[names::GAME_SCENE], 1);
  }
}

// The scene named by other must never be built, which shows that the choice is made before any
// loading starts.
struct TargetCase {
  bool forced;
  const char* target;
  const char* other;
};

TEST(LoadingScreen, ForcedNoGyroscopeTipLeadsToTheTutorialAndIsCleared) {
  const TargetCase cases[] = {{true, names::TUTORIAL_SCENE, names::GAME_SCENE},
                              {false, names::GAME_SCENE, names::TUTORIAL_SCENE}};
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.target);
    FlowWorld flow;
    flow.standIn(names::GAME_SCENE);
    flow.standIn(names::TUTORIAL_SCENE);
    engine::prefs().setInt(Constants::SETTINGS_FORCE_NOGYRO_TIP, c.forced ? 1 : 0);
    ASSERT_TRUE(flow.world.open(names::LOADING_SCENE, 2));
    // The fallback of -1 tells a stored 0 from a missing key: the flag must be written back as 0,
    // so the detour happens once.
    EXPECT_EQ(engine::prefs().getInt(Constants::SETTINGS_FORCE_NOGYRO_TIP, -1), 0);
    if (c.forced) {
      TipsOfTheDay tips;
      tips.initialize();
      // With true, getRandomTip has to return the same tip each time, otherwise this second call
      // could not be compared with what the screen shows. Element 0 is the picture's name and
      // element 1 the sentence.
      const std::array<std::string, 2> tip = tips.getRandomTip(true);
      LoadingScene* loading = findLoading(flow);
      EXPECT_EQ(pictureOf(*loading->tipImage), tip[0]);
      EXPECT_EQ(loading->tipText->text(), tip[1]);
    }
    // The limit of 400 frames has to cover the first half, the 223 frames of the second half and
    // the fade.
    EXPECT_TRUE(flow.runUntilActive(c.target, 400));
    EXPECT_EQ(flow.builds[c.other], 0);
  }
}

TEST(LoadingScreen, ATargetThatIsNoSceneLeadsBackToTheMenu) {
  FlowWorld flow;
  // Only the menu is registered, so the tutorial that the forced tip asks for does not exist.
  flow.standIn(names::MAIN_MENU);
  engine::prefs().setInt(Constants::SETTINGS_FORCE_NOGYRO_TIP, 1);
  ASSERT_TRUE(flow.world.open(names::LOADING_SCENE, 1));
  // Three frames are far fewer than the bar needs, so the way back must not wait for it or for the
  // fade.
  EXPECT_TRUE(flow.runUntilActive(names::MAIN_MENU, 3));
  EXPECT_TRUE(flow.world.log().contains("\"TutorialScene\" cannot be loaded"));
}

struct TipCase {
  const char* picture;
  bool shown;
};

TEST(LoadingScreen, TipPictureMissingFromTheBakeIsHidden) {
  FlowWorld flow;
  flow.standIn(names::GAME_SCENE);
  ASSERT_TRUE(flow.world.open(names::LOADING_SCENE, 1));
  LoadingScene* loading = findLoading(flow);
  // A picture that exists comes last on purpose: after two hidden ones, the image has to be
  // switched on again.
  const TipCase cases[] = {
      {"noGyroscopeTip", true}, {"noSuchPicture", false}, {"", false}, {"kick", true}};
  for (const TipCase& c : cases) {
    SCOPED_TRACE(c.picture);
    // Cleared for each case, or the "no picture" line of an earlier one would still be found.
    flow.world.log().clear();
    loading->showTip({c.picture, "A sentence"});
    EXPECT_EQ(loading->tipImage->object().activeSelf(), c.shown);
    EXPECT_EQ(pictureOf(*loading->tipImage), c.shown ? c.picture : "");
    EXPECT_EQ(flow.world.log().contains("no picture"), !c.shown);
    EXPECT_EQ(loading->tipText->text(), "A sentence");
  }
}

TEST(LoadingScreen, BringsInTheRealGameSceneWithTheChosenSong) {
  GameWorldDef def;
  def.graphics.maxTextureSize = 16384;
  GameWorld world(def);
  CurrentLevel::songId = Constants::SHORT_SONG_2;
  ASSERT_TRUE(world.open(names::LOADING_SCENE, 1));
  EXPECT_TRUE(world.app().runUntil(
      [&] { return world.app().scenes().activeScene().name() == names::GAME_SCENE; }, 400));
  EXPECT_EQ(CurrentLevel::songId, Constants::SHORT_SONG_2);
}

}  // namespace
}  // namespace game
