// The desktop's notice that progress is no longer saved: the store's report shows one banner,
// translated, over whatever scene is showing (across a change of scene), and it goes after its
// few seconds; a store that reported before the App existed is told on the first frames.
#include "game/scenes/saving_notice.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/foundation/i18n.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

// The banner's text, or nullptr when there is no banner (it is kept across scene changes).
const engine::ui::Text* banner(engine::App& app) {
  engine::SceneObject* root = app.scenes().persistentScene().findRoot("SavingStoppedNotice");
  if (!root)
    return nullptr;
  const std::vector<engine::ui::Text*> texts = root->getComponentsInChildren<engine::ui::Text>();
  return texts.empty() ? nullptr : texts.front();
}

TEST(SavingNotice, TheStoresReportShowsOneTranslatedBannerForAFewSeconds) {
  GameWorld world;
  ASSERT_TRUE(i18n::setLocale("fr-FR"));
  listenForSavingStopped();
  installSavingStoppedNotice(world.app());
  ASSERT_TRUE(world.open("MainMenu"));
  EXPECT_EQ(banner(world.app()), nullptr);

  engine::reportSavingStopped();
  engine::reportSavingStopped();  // the store tells once; a second report is not a second banner
  world.app().runFrames(2);
  const engine::ui::Text* text = banner(world.app());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), i18n::__(engine::SAVING_STOPPED_MESSAGE));
  EXPECT_NE(text->text(), engine::SAVING_STOPPED_MESSAGE);  // the French one

  ASSERT_TRUE(world.open("EndGame"));  // a change of scene keeps it
  EXPECT_NE(banner(world.app()), nullptr);
  world.app().runFrames(5 * 60);
  EXPECT_NE(banner(world.app()), nullptr);
  world.app().runFrames(2 * 60);
  EXPECT_EQ(banner(world.app()), nullptr);
  engine::setSavingStoppedListener({});
}

TEST(SavingNotice, AReportBeforeTheAppExistsIsShownOnItsFirstFrames) {
  listenForSavingStopped();
  engine::reportSavingStopped();
  GameWorld world;
  installSavingStoppedNotice(world.app());
  ASSERT_TRUE(world.open("MainMenu"));
  EXPECT_NE(banner(world.app()), nullptr);
  engine::setSavingStoppedListener({});
}

}  // namespace
}  // namespace game
