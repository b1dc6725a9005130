// The settings rows on the headless App: the vibration switch clicked through its button, the
// development unlock row that stays hidden, the latency slider stored at every move, and the
// repairs of the tab's start-up.
#include "game/progress/settings/setting_item.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/foundation/ui_colors.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/debug_flags.h"
#include "game/progress/settings/settings_manager.h"
#include "game/progress/settings/user_settings.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

// Drives settings rows, and the component that repairs stored settings, on a headless App and
// checks each result in the widgets, in UserSettings and in the preference store. startedRow
// builds a row, subscribes to its onChange and runs one frame so that the row starts; a test then
// clicks the button or moves the slider. A row takes up its stored value when it starts, so a test
// that needs one writes the preference before calling startedRow. The parameterised tests pair
// what is stored or switched on beforehand with the state expected after that first frame.
class SettingItemTest : public ::testing::Test {
 protected:
  SettingItemTest() { canvas.addComponent<engine::ui::Canvas>(); }

  /// A row of `setting` that has started, hearing its onChange events.
  SettingItem& startedRow(const char* setting) {
    SettingItem& row = createSettingItem(canvas, setting, "TITLE");
    // The listener is attached before the first frame, so an event raised while the row starts
    // would land in `changes` as well.
    row.onChange.addListener(row, [this](std::string name) { changes.push_back(name); });
    world.app().runFrames(1);
    return row;
  }
  static void click(SettingItem& row) {
    // Invokes the button's event directly, so the result does not depend on layout or on where a
    // pointer would hit.
    row.object().getComponent<engine::ui::Button>()->onClick.invoke();
  }
  /// Which switch picture the icon shows: "on", "off" or "?".
  std::string iconOf(const SettingItem& row) {
    const std::string& t = row.toggleIcon->text();
    return t == ICON_ON ? "on" : t == ICON_OFF ? "off" : "?";
  }
  // The icon font's switch characters.
  const std::string ICON_ON = engine::encodeUtf8(0xF205);
  const std::string ICON_OFF = engine::encodeUtf8(0xF204);

  // Members are initialised in declaration order: the world has to stand before `canvas` creates
  // its scene object.
  GameWorld world{{.registerGame = false}};
  engine::SceneObject& canvas = engine::SceneObject::create("Canvas");
  std::vector<std::string> changes;
};

TEST_F(SettingItemTest, VibrationClickedTwiceEndsOnAndStored) {
  SettingItem& row = startedRow("rumble");
  ASSERT_TRUE(row.toggleValue) << "a fresh install vibrates";
  EXPECT_EQ(row.subtitle->text(), "ON");

  click(row);
  EXPECT_FALSE(row.toggleValue);
  EXPECT_EQ(iconOf(row), "off");
  EXPECT_EQ(row.toggleIcon->color(), UIColors::alpha(UIColors::white, 0.5f));
  EXPECT_EQ(row.subtitle->text(), "OFF");
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::prefs().getInt(Constants::SETTINGS_RUMBLE, -1), 0);
  EXPECT_FALSE(UserSettings::rumble);

  click(row);
  EXPECT_TRUE(row.toggleValue);
  EXPECT_EQ(iconOf(row), "on");
  EXPECT_EQ(row.toggleIcon->color(), UIColors::blue);
  EXPECT_EQ(row.subtitle->text(), "ON");
  EXPECT_EQ(engine::prefs().getInt(Constants::SETTINGS_RUMBLE, -1), 1);
  // One event for each click, carrying the setting's name, and none from the start of the row.
  EXPECT_EQ(changes, (std::vector<std::string>{"rumble", "rumble"}));
}

TEST_F(SettingItemTest, StoredVibrationOffShowsOff) {
  // The default is on, so a row that ignored the stored 0 would show "ON" here.
  engine::prefs().setInt(Constants::SETTINGS_RUMBLE, 0);
  SettingItem& row = startedRow("rumble");
  EXPECT_FALSE(row.toggleValue);
  EXPECT_EQ(iconOf(row), "off");
  EXPECT_EQ(row.subtitle->text(), "OFF");
}

// `debugFlag` is the input; the other three fields are what the row and UserSettings must show for
// it.
struct UnlockCase {
  bool debugFlag;
  bool rowShown;
  bool unlocked;
  const char* subtitle;
};

void PrintTo(const UnlockCase& c, std::ostream* os) {
  *os << (c.debugFlag ? "development switch on" : "development switch off");
}

class UnlockRowTest : public SettingItemTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockRowTest, ShownOnlyWithTheDevelopmentSwitch) {
  const UnlockCase& c = GetParam();
  DebugFlags::unlockAllSongs = c.debugFlag;
  // The stored override is 1 in both cases, so only the development switch differs. With the
  // switch off, the stored 1 must not unlock anything.
  engine::prefs().setInt(Constants::SETTINGS_OVERRIDE_UNLOCK_SONGS, 1);
  SettingItem& row = startedRow("unlock");
  EXPECT_EQ(row.object().activeSelf(), c.rowShown);
  EXPECT_EQ(UserSettings::unlockAllSongs, c.unlocked);
  EXPECT_EQ(row.toggleValue, c.unlocked);
  EXPECT_EQ(row.subtitle->text(), c.subtitle);
}

INSTANTIATE_TEST_SUITE_P(Flag, UnlockRowTest,
                         ::testing::Values(UnlockCase{false, false, false, "FALSE"},
                                           UnlockCase{true, true, true, "TRUE"}));

TEST_F(SettingItemTest, LatencySliderStoresEveryValue) {
  engine::prefs().setFloat(Constants::SETTINGS_LATENCY, 250);
  SettingItem& row = startedRow("latency");
  EXPECT_EQ(row.subtitle->text(), "250ms");
  EXPECT_FLOAT_EQ(row.slider->value(), 250);

  for (float ms : {120.0f, 80.0f, 500.0f}) {
    row.slider->setValue(ms);
    // Read back inside the loop, so a slider that stored only its final position would fail at
    // 120.
    EXPECT_FLOAT_EQ(engine::prefs().getFloat(Constants::SETTINGS_LATENCY, -1), ms);
    EXPECT_FLOAT_EQ(UserSettings::latency, ms);
    EXPECT_EQ(row.subtitle->text(), latencySubtitle(ms));
  }
  // The loop compares with latencySubtitle itself; this fixed text also pins the format that
  // function produces.
  EXPECT_EQ(row.subtitle->text(), "500ms");
  EXPECT_TRUE(changes.empty()) << "only clicks raise onChange";
}

TEST_F(SettingItemTest, ALatencyClickOnlyTellsTheMenu) {
  SettingItem& row = startedRow("latency");
  // A latency row has nothing to switch, so toggle() returns false, yet the click below still
  // raises onChange.
  EXPECT_FALSE(row.toggle());
  click(row);
  EXPECT_EQ(changes, std::vector<std::string>{"latency"});
  // Also shows that starting the row does not write a default latency to the store.
  EXPECT_FALSE(engine::prefs().hasKey(Constants::SETTINGS_LATENCY));
  EXPECT_FALSE(engine::prefs().hasKey(Constants::SETTINGS_RUMBLE));
}

struct RepairCase {
  int storedLevel;  ///< -100: missing
  int storedStreak;
  int level;
  int streak;
};

void PrintTo(const RepairCase& c, std::ostream* os) {
  *os << "stored level " << c.storedLevel << ", streak " << c.storedStreak << " (-100: missing)";
}

class SettingsManagerTest : public ::testing::TestWithParam<RepairCase> {
 protected:
  GameWorld world{{.registerGame = false}};
};

TEST_P(SettingsManagerTest, RepairsOnlyMissingEntries) {
  const RepairCase& c = GetParam();
  engine::PreferenceStore& store = engine::prefs();
  if (c.storedLevel != -100)
    store.setInt(Constants::SETTINGS_CURRENT_PLAYER_LEVEL, c.storedLevel);
  if (c.storedStreak != -100)
    store.setInt(Constants::SETTINGS_CURRENT_SCORE_STREAK, c.storedStreak);
  engine::SceneObject::create("Settings").addComponent<SettingsManager>();
  world.app().runFrames(1);
  // No case expects -7, so an entry that was left missing cannot pass as a repaired one.
  EXPECT_EQ(store.getInt(Constants::SETTINGS_CURRENT_PLAYER_LEVEL, -7), c.level);
  EXPECT_EQ(store.getInt(Constants::SETTINGS_CURRENT_SCORE_STREAK, -7), c.streak);
}

// Missing entries become level 1 and streak 0, and so do a stored level 0 and streak -1. The pair
// 3 and 5 is kept, as is 1 and 0, the lowest pair that counts as valid here.
INSTANTIATE_TEST_SUITE_P(Stored, SettingsManagerTest,
                         ::testing::Values(RepairCase{-100, -100, 1, 0}, RepairCase{0, -1, 1, 0},
                                           RepairCase{3, 5, 3, 5}, RepairCase{1, 0, 1, 0}));

}  // namespace
}  // namespace game
