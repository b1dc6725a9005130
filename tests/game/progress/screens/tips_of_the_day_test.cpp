// Tips of the day: which tips a player's progress and device make possible, and how often each
// comes out (seeded draws).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/random.h"
#include "engine/storage/preference_store.h"
#include "game/foundation/i18n.h"
#include "game/gameplay/constants.h"
#include "game/progress/game_progress.h"
#include "game/progress/screens/tips_of_the_day.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

// Draws thousands of tips and compares what comes out with the player's stored progress and the
// gyroscope setting. The fixture seeds the shared random generator, and draw() initialises the
// tips and tallies the draws by key, so a test stores its preferences before calling it. The
// tallies then serve two questions, which tips appear at all and how large a share each has; the
// last two tests look at the state before and after initialize instead.
constexpr int DRAWS = 4000;

class TipsOfTheDayTest : public ::testing::Test {
 protected:
  // A fixed seed repeats the same draws in each run, so a share near its limit cannot pass one
  // time and fail the next.
  TipsOfTheDayTest() { engine::random().seed(42); }

  // How many times each tip key came out of DRAWS draws.
  std::map<std::string, int> draw(bool forceGyro = false) {
    tips.initialize();
    std::map<std::string, int> counts;
    for (int i = 0; i < DRAWS; ++i) {
      const auto tip = tips.getRandomTip(forceGyro);
      ++counts[keyOf(tip[1])];
      // A tip is the image followed by the sentence. The sentence leads back to the key, and the
      // image must belong to that same entry.
      EXPECT_EQ(imageOf(keyOf(tip[1])), tip[0]);
    }
    return counts;
  }
  // A sentence that is not in the table gives a marked key holding the text, so it shows up in a
  // failing comparison.
  std::string keyOf(const std::string& text) const {
    for (const auto& [key, tip] : tips.tips) {
      if (tip.text == text)
        return key;
    }
    return "<none: " + text + ">";
  }
  std::string imageOf(const std::string& key) const {
    for (const auto& [k, tip] : tips.tips) {
      if (k == key)
        return tip.image;
    }
    return "";
  }
  // An entry exists only once its tip has been drawn, so these are the tips that came out at least
  // once.
  static std::set<std::string> keys(const std::map<std::string, int>& counts) {
    std::set<std::string> out;
    for (const auto& [key, count] : counts)
      out.insert(key);
    return out;
  }

  GameWorld world{{.registerGame = false}};
  TipsOfTheDay tips;
};

TEST_F(TipsOfTheDayTest, OnlyTheTipsThatSuitTheProgressAndDeviceComeOut) {
  const std::set<std::string> always{"movements", "accuracy100", "hearts"};
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::set<std::string> extra;
  };
  const Case cases[] = {
      {"fresh install with a gyroscope", [] {}, {}},
      {"after the first tutorial",
       [] { GameProgress::setTutorialCompleteForTier("TIER_1"); },
       {"poum"}},
      {"a tutorial done while its tier is still locked",
       [] { GameProgress::setTutorialCompleteForTier("TIER_2"); },
       {}},
      {"every tier open and every tutorial done",
       [] {
         // Opens the tiers by hearts alone, so this case and the next differ just in their
         // tutorial flags, and the four extra tips depend on those.
         GameProgress::addToNumberOfHearts(10000);
         for (const char* tier : {"TIER_1", "TIER_2", "TIER_3", "TIER_4"})
           GameProgress::setTutorialCompleteForTier(tier);
       },
       {"poum", "tchic", "left_right", "up"}},
      {"every tier open, no tutorial done", [] { GameProgress::addToNumberOfHearts(10000); }, {}},
      {"no gyroscope",
       [] { engine::prefs().setInt(Constants::SETTINGS_NO_GYROSCOPE, 1); },
       {"gyroscope"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The world lasts for the whole test, so what the previous case stored has to be cleared.
    engine::prefs().deleteAll();
    c.setUp();
    std::set<std::string> expected = always;
    expected.insert(c.extra.begin(), c.extra.end());
    EXPECT_EQ(keys(draw()), expected);
  }
}

TEST_F(TipsOfTheDayTest, TipsComeOutInProportionToTheirWeights) {
  struct Case {
    const char* name;
    bool noGyroscope;
    const char* key;
    double chance;
  };
  // A tip's chance is its weight over the sum of the weights then possible. A fresh install has
  // 0.5 for movements and 0.2 each for hearts and accuracy100, 0.9 in all; without a gyroscope the
  // 0.9 of that tip joins in and makes 1.8.
  const Case cases[] = {
      {"fresh install", false, "movements", 0.5 / 0.9},
      {"fresh install", false, "hearts", 0.2 / 0.9},
      {"no gyroscope", true, "gyroscope", 0.9 / 1.8},
      {"no gyroscope", true, "accuracy100", 0.2 / 1.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.key);
    engine::prefs().setInt(Constants::SETTINGS_NO_GYROSCOPE, c.noGyroscope ? 1 : 0);
    const double share = static_cast<double>(draw()[c.key]) / DRAWS;
    // For 4000 draws the standard deviation of a share is at most sqrt(0.25 / 4000), about 0.008,
    // so 0.03 leaves room for chance.
    EXPECT_NEAR(share, c.chance, 0.03);
  }
}

TEST_F(TipsOfTheDayTest, ForcingTheGyroscopeTipAlwaysGivesIt) {
  GameProgress::setTutorialCompleteForTier("TIER_1");
  // The no-gyroscope setting is not stored here, so an ordinary draw would never give this tip;
  // forcing passes over both that condition and the weights.
  EXPECT_EQ(draw(true), (std::map<std::string, int>{{"gyroscope", DRAWS}}));
}

TEST_F(TipsOfTheDayTest, NothingIsPickedBeforeTheTableIsBuilt) {
  EXPECT_EQ(tips.getRandomTip(false), (std::array<std::string, 2>{"", ""}));
  EXPECT_EQ(tips.getRandomTip(true), (std::array<std::string, 2>{"", ""}));
}

TEST_F(TipsOfTheDayTest, TheSentencesAreTranslatedWhenTheTableIsBuilt) {
  ASSERT_TRUE(i18n::setLocale("fr-FR"));
  // Has to follow setLocale, because the table keeps the sentences in the language in force when
  // it is built.
  tips.initialize();
  ASSERT_EQ(tips.tips.size(), 8u);
  // The table keeps a fixed order, and this index depends on it.
  EXPECT_EQ(tips.tips[4].first, "movements");
  EXPECT_EQ(tips.tips[4].second.text,
            "Fais des mouvements courts et secs. Inutile de gesticuler\u00a0!");
}

}  // namespace
}  // namespace game
