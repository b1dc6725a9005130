// The colour palettes: UIColors, Colors and the original colour set.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/foundation/colors.h"
#include "game/foundation/gradient_ratio.h"
#include "game/foundation/original_color_set.h"
#include "game/foundation/ui_colors.h"

namespace game {
namespace {

using engine::Color;

// Pins the palette values that the rest of the game draws with, comparing expected and actual
// colours channel by channel through one shared helper whose text names the failing entry. UI
// colours are plain constants, while the scheme accessors read whichever colour set is current.
// That current set is static state, so the tests that depend on it reset it first. Unknown
// schemes, names and set ids are checked as well, since they must give a defined fallback.
void expectColor(Color c, Color e, const std::string& what) {
  EXPECT_FLOAT_EQ(c.r, e.r) << what;
  EXPECT_FLOAT_EQ(c.g, e.g) << what;
  EXPECT_FLOAT_EQ(c.b, e.b) << what;
  EXPECT_FLOAT_EQ(c.a, e.a) << what;
}

TEST(UIColors, ExactMultiplesOf255) {
  struct Row {
    const char* name;
    Color color;
    int r, g, b;
  };
  // Channels are given as whole numbers out of 255, so green's 79 becomes 79 / 255 = 0.3098. Alpha
  // is 1 throughout.
  const Row rows[] = {
      {"green", UIColors::green, 79, 166, 107},  {"orange", UIColors::orange, 173, 110, 30},
      {"red", UIColors::red, 143, 15, 15},       {"brightRed", UIColors::brightRed, 255, 35, 35},
      {"pink", UIColors::pink, 241, 77, 157},    {"blue", UIColors::blue, 100, 177, 209},
      {"white", UIColors::white, 255, 255, 255}, {"black", UIColors::black, 0, 0, 0}};
  for (const Row& row : rows) {
    expectColor(row.color, {row.r / 255.0f, row.g / 255.0f, row.b / 255.0f, 1}, row.name);
  }
  // Written out as decimals to check the constants independently of the division used in the loop
  // above.
  expectColor(UIColors::green, {0.30980393f, 0.65098041f, 0.41960785f, 1}, "green floats");
  expectColor(UIColors::pink, {0.94509804f, 0.3019608f, 0.6156863f, 1}, "pink floats");
}

TEST(UIColors, AlphaOnlyChangesTheAlpha) {
  const Color c = UIColors::alpha(UIColors::red, 0.5f);
  // Exact equality is right here, because the three channels are copied and not recalculated; only
  // the alpha may differ.
  EXPECT_EQ(c.r, UIColors::red.r);
  EXPECT_EQ(c.g, UIColors::red.g);
  EXPECT_EQ(c.b, UIColors::red.b);
  EXPECT_EQ(c.a, 0.5f);
  EXPECT_EQ(std::lround(c.r * 255), 143);
}

TEST(Colors, SchemeAccessorsFollowTheOriginalSet) {
  // The accessors read the current colour set, so a set chosen by an earlier test in the same
  // process must not carry over.
  Colors::resetForTests();
  using S = ColorScheme;
  using F = Color (*)(ColorScheme);
  // Pairs an accessor's function pointer with the colours it must return for the red, green and
  // blue schemes. The role name only labels failures.
  struct Row {
    const char* role;
    F f;
    Color red, green, blue;
  };
  const Row rows[] = {
      {"genericPath",
       Colors::genericPath,
       {0.95f, 0.6f, 0.55f, 1},
       {0.56f, 0.62f, 1, 1},
       {0.6f, 0.85f, 1, 1}},
      {"genericPathGlow",
       Colors::genericPathGlow,
       {0.95f, 0.3f, 0.275f, 0.7f},
       {0.39f, 0.39f, 0.84f, 0.6f},
       {0.3f, 0.65f, 1, 0.75f}},
      {"playerStroke",
       Colors::playerStroke,
       {1, 0.35f, 0.3f, 1},
       {0.4f, 0.75f, 1, 1},
       {0.45f, 0.75f, 1, 1}},
      {"buttonCircleStroke",
       Colors::buttonCircleStroke,
       {1, 0.35f, 0.3f, 1},
       {0.4f, 0.75f, 1, 1},
       {0.45f, 0.75f, 1, 1}},
      {"particleSystemColor",
       Colors::particleSystemColor,
       {1, 0.7f, 0, 0.9f},
       {0.8f, 0.4f, 0.8f, 0.85f},
       {0.35f, 0.85f, 0.75f, 0.9f}},
      {"particleSystemColor2",
       Colors::particleSystemColor2,
       {0.5f, 0, 0.5f, 0.9f},
       {0.45f, 0.5f, 1, 0.9f},
       {0.25f, 0.5f, 0.85f, 0.9f}},
      {"blackShieldColor",
       Colors::blackShieldColor,
       {1, 0, 0, 1},
       {0.2f, 0.2f, 0.7f, 1},
       {0, 0.4f, 0.7f, 1}},
      {"colorShieldColor",
       Colors::colorShieldColor,
       {0.7f, 0.25f, 0.25f, 1},
       {0.1f, 0.3f, 0.7f, 1},
       {0.1f, 0.3f, 0.7f, 1}},
      {"lightSpeedColor",
       Colors::lightSpeedColor,
       {0.7f, 0.1f, 0.1f, 1},
       {0.9f, 0.9f, 0.2f, 1},
       {0.1f, 0.4f, 0.8f, 1}},
      {"dotAnimationFill",
       Colors::dotAnimationFill,
       {0.95f, 0.6f, 0.55f, 0.9f},
       {0.56f, 0.62f, 1, 0.9f},
       {0.6f, 0.85f, 1, 0.9f}},
  };
  for (const Row& row : rows) {
    expectColor(row.f(S::COLOR_RED), row.red, std::string(row.role) + " red");
    expectColor(row.f(S::COLOR_GREEN), row.green, std::string(row.role) + " green");
    expectColor(row.f(S::COLOR_BLUE), row.blue, std::string(row.role) + " blue");
    const Color purple = row.f(S::COLOR_PURPLE);
    // 17 stands for a scheme value outside the named ones. It must give the same fallback as
    // purple, which has no colours of its own in this set.
    const Color other = row.f(static_cast<S>(17));
    // Dot animation fill matches the generic path colour with its alpha replaced by 0.9, as the
    // rows above show. The replacement also applies to the transparent black fallback, so its
    // alpha is 0.9 where the other roles give 0.
    const float alpha = std::string(row.role) == "dotAnimationFill" ? 0.9f : 0.0f;
    expectColor(purple, {0, 0, 0, alpha}, std::string(row.role) + " purple");
    expectColor(other, {0, 0, 0, alpha}, std::string(row.role) + " other");
  }
  // The background takes no scheme. Asking five times checks that repeated calls keep returning
  // opaque black.
  for (int s = 0; s < 5; ++s)
    expectColor(Colors::sceneBackground(), {0, 0, 0, 1}, "background");
}

TEST(Colors, NamesAndSets) {
  EXPECT_EQ(Colors::colorName(ColorScheme::COLOR_GREEN), "green");
  EXPECT_EQ(Colors::colorName(ColorScheme::COLOR_BLUE), "blue");
  EXPECT_EQ(Colors::colorName(ColorScheme::COLOR_RED), "red");
  EXPECT_EQ(Colors::colorName(ColorScheme::COLOR_PURPLE), "purple");
  // Values outside the named schemes, above or below, give an empty name instead of reading past a
  // table.
  EXPECT_EQ(Colors::colorName(static_cast<ColorScheme>(4)), "");
  EXPECT_EQ(Colors::colorName(static_cast<ColorScheme>(-1)), "");
  EXPECT_EQ(Colors::defaultColorSetName, "DEFAULT");
  ASSERT_EQ(Colors::availableColorSets.size(), 1u);
  // Id and display name map to each other in both directions. The match is exact and
  // case-sensitive, so "default" and "Original Colors" give an empty string.
  EXPECT_EQ(Colors::colorSetName("DEFAULT"), "ORIGINAL COLORS");
  EXPECT_EQ(Colors::colorSetId("ORIGINAL COLORS"), "DEFAULT");
  EXPECT_EQ(Colors::colorSetName("default"), "");
  EXPECT_EQ(Colors::colorSetId("Original Colors"), "");
  expectColor(Colors::uiGreen, {0.39f, 0.53f, 0.31f, 1}, "uiGreen");
  expectColor(Colors::textGreen, {0.65f, 1, 0.45f, 1}, "textGreen");
}

TEST(Colors, SetCurrentColorSetOnlyAcceptsDefault) {
  Colors::resetForTests();
  // Keeps the address, because an id that is not accepted must leave the very same set object in
  // place, not swap in an equal one. The display name counts as such an id here.
  const ColorSet* before = &Colors::currentColorSet();
  Colors::setCurrentColorSet("");
  Colors::setCurrentColorSet("ORIGINAL COLORS");
  EXPECT_EQ(&Colors::currentColorSet(), before);
  Colors::setCurrentColorSet("DEFAULT");
  // After an accepted id only the type is checked, which leaves the setter free to keep the object
  // or build a new one.
  EXPECT_NE(dynamic_cast<const OriginalColorSet*>(&Colors::currentColorSet()), nullptr);
  expectColor(Colors::genericPath(ColorScheme::COLOR_GREEN), {0.56f, 0.62f, 1, 1}, "after");
}

TEST(ColorSet, BaseVersionsAreTransparentBlack) {
  // The base class can be created on its own. Its accessors return colours with zero alpha, so a
  // role that a derived set does not override stays invisible.
  const ColorSet base;
  expectColor(base.genericPath_red(), {0, 0, 0, 0}, "base");
  expectColor(base.lightSpeedColor_blue(), {0, 0, 0, 0}, "base");
  const GradientRatio ratio{"720", 90, 80};
  EXPECT_EQ(ratio.subfolderName, "720");
  EXPECT_EQ(ratio.wUsablePercent, 90);
}

}  // namespace
}  // namespace game
