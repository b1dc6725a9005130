// The development menu: every song of the catalogue, tier by tier, and the four tutorials are
// listed; a tap on a song starts it through the loading screen, a tap on a tutorial opens the
// tutorial scene with that tutorial, and is refused with a log line while there is none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input_events.h"
#include "engine/core/scene_object.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/ui.h"
#include "game/gameplay/constants.h"
#include "game/menus/dev_menu.h"
#include "game/menus/scene_names.h"
#include "game/progress/current_level.h"
#include "game/songs/song_tier.h"
#include "game/songs/songs.h"
#include "tests/game/menus/flow_world.h"

namespace game {
namespace {

using engine::SceneObject;
namespace names = scene_names;

class DevMenuTest : public ::testing::Test {
 protected:
  DevMenuTest() {
    flow.standIn(names::LOADING_SCENE);
    EXPECT_TRUE(flow.world.open(names::MAIN_MENU, 2));
  }

  SceneObject& content() {
    return *flow.scenes().activeScene().findRoot("Canvas")->find("List/Content");
  }

  // The rows' names in list order, headers left out.
  std::vector<std::string> rowNames() {
    std::vector<std::string> out;
    for (SceneObject* row : content().children()) {
      if (row->getComponent<engine::ui::Button>())
        out.push_back(row->name());
    }
    return out;
  }

  // A finger down and up at the row's centre, with the list scrolled to show it.
  void tap(const std::string& rowName, float listPosition) {
    SceneObject& row = *content().findChild(rowName);
    flow.scenes()
        .activeScene()
        .findRoot("Canvas")
        ->find("List")
        ->getComponent<engine::ui::ScrollRect>()
        ->setVerticalNormalizedPosition(listPosition);
    flow.world.app().step();
    const auto corners = engine::ui::RectTransform::of(row).screenCorners();
    const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    flow.world.backend().queueTouch({1, centre, engine::TouchPhase::BEGAN, 0});
    flow.world.app().step();
    flow.world.backend().queueTouch({1, centre, engine::TouchPhase::ENDED, 0});
    flow.world.app().runFrames(2);
  }

  FlowWorld flow;
};

TEST_F(DevMenuTest, ListsEverySongTierByTierThenTheTutorials) {
  std::vector<std::string> expected;
  for (int t = 0; t < Songs::getTierCount(); ++t) {
    for (const std::string& id : Songs::getTierAt(t)->songIds)
      expected.push_back(id);
  }
  ASSERT_FALSE(expected.empty());
  for (std::string_view id : DevMenu::TUTORIAL_IDS)
    expected.emplace_back(id);
  EXPECT_EQ(rowNames(), expected);
}

TEST_F(DevMenuTest, TapOnASongStartsItThroughTheLoadingScreen) {
  const std::string song = Songs::getTierAt(0)->songIds.at(1);
  tap(song, 1);
  EXPECT_EQ(CurrentLevel::songId, song);
  EXPECT_EQ(flow.activeScene(), names::LOADING_SCENE);
  EXPECT_EQ(flow.builds[names::LOADING_SCENE], 1);
}

TEST_F(DevMenuTest, TapOnATutorialOpensItsSceneOrIsRefusedWithoutOne) {
  for (bool sceneExists : {false, true}) {
    SCOPED_TRACE(sceneExists);
    flow.world.log().clear();
    if (sceneExists)
      flow.standIn(names::TUTORIAL_SCENE);
    tap("left_right", 0);
    EXPECT_EQ(engine::prefs().getString(Constants::SETTINGS_CURRENT_TUTORIAL_MOTION_CONTROL, ""),
              "left_right");
    EXPECT_EQ(flow.activeScene(), sceneExists ? names::TUTORIAL_SCENE : names::MAIN_MENU);
    EXPECT_EQ(flow.world.log().contains("\"TutorialScene\" is not registered"), !sceneExists);
  }
}

}  // namespace
}  // namespace game
