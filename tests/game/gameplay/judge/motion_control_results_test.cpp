// The judgement words: the word, colour and clip of every type (in English and French), the
// four slots used in turn, the words kept transparent until the clip shows them, and a display
// with a broken slot or slot number.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/foundation/i18n.h"
#include "game/foundation/ui_colors.h"
#include "game/gameplay/judge/motion_control_result.h"
#include "game/gameplay/judge/motion_control_results.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

using engine::SceneObject;

class ResultsTest : public ::testing::Test {
 protected:
  ResultsTest() {
    canvas.addComponent<engine::ui::Canvas>();
    world.app().runFrames(1);
  }
  // Dereferences the slot, so it is only for slots that still exist; text() and animator() rely on
  // that as well.
  SceneObject& slot(int i) const { return *display.motionControlResults[i]; }
  const engine::ui::Text& text(int i) const {
    return *slot(i).find("Text")->getComponent<engine::ui::Text>();
  }
  const engine::ui::Animator& animator(int i) const {
    return *slot(i).getComponent<engine::ui::Animator>();
  }

  // The canvas and the display are scene objects and need the world first, so this order of
  // members must stay.
  GameWorld world;
  SceneObject& canvas = SceneObject::create("Canvas");
  MotionControlResults& display = createMotionControlResults(canvas);
};

struct Judgement {
  const char* type;
  const char* english;
  const char* french;
  engine::Color color;
  const char* clip;
};

class JudgementTest : public ResultsTest, public ::testing::WithParamInterface<Judgement> {};

TEST_P(JudgementTest, ShowsItsWordInItsColourWithItsClip) {
  const Judgement& j = GetParam();
  EXPECT_EQ(MotionControlResults::getTextForType(j.type), j.english);
  // The type's colour comes with alpha 0: animateNextResult() puts it on the label as it is, and
  // the clip then raises the alpha.
  EXPECT_EQ(MotionControlResults::getColorForType(j.type), UIColors::alpha(j.color, 0));

  display.animateNextResult(j.type);
  EXPECT_EQ(text(0).text(), j.english);
  EXPECT_EQ(text(0).color(), UIColors::alpha(j.color, 0)) << "hidden until the clip runs";
  // Twelve frames are 0.2 s, when the word is fully opaque; after a whole second the "show" clip
  // has faded it out again.
  world.app().runFrames(12);
  EXPECT_EQ(animator(0).currentClip(), j.clip);
  EXPECT_EQ(text(0).color(), j.color) << "the clip shows the word in its colour";

  // The word is looked up at each call, so the new locale counts at once, without building the
  // display again.
  i18n::setLocale("fr-FR");
  EXPECT_EQ(MotionControlResults::getTextForType(j.type), j.french);
}

// Types are matched exactly: "PERFECT" in capitals is as unknown as the empty string, and both
// give no word, white and the "show" clip. "bad" is the one type here that plays "fail". The
// French words have a no-break space before the exclamation mark.
INSTANTIATE_TEST_SUITE_P(
    Types, JudgementTest,
    ::testing::Values(Judgement{"perfect", "PERFECT!", "PARFAIT\u00a0!", UIColors::green, "show"},
                      Judgement{"good", "GOOD", "BIEN", UIColors::orange, "show"},
                      Judgement{"bad", "TOO LATE", "TROP TARD", UIColors::brightRed, "fail"},
                      Judgement{"too_early", "TOO EARLY", "TROP TÔT", UIColors::brightRed, "show"},
                      Judgement{"inverted", "INVERTED!", "INVERSÉ\u00a0!", UIColors::white, "show"},
                      Judgement{"PERFECT", "", "", UIColors::white, "show"},
                      Judgement{"", "", "", UIColors::white, "show"}),
    [](const auto& info) {
      const std::string type = info.param.type;
      // A test name cannot be empty, so the empty type needs a name of its own.
      return type.empty() ? std::string("Empty") : type == "PERFECT" ? "Unknown" : type;
    });

TEST_F(ResultsTest, AnUnknownTypeIsNotLookedUpInTheLocale) {
  // An unknown type must give the empty word directly; asking the locale for it would log a
  // missing translation for each such judgement.
  display.animateNextResult("great");
  EXPECT_FALSE(world.log().contains("Missing translation for:"));
}

TEST_F(ResultsTest, FiveJudgementsUseSlotsZeroToThreeThenZero) {
  const char* types[] = {"perfect", "good", "bad", "too_early", "inverted"};
  const char* words[] = {"PERFECT!", "GOOD", "TOO LATE", "TOO EARLY", "INVERTED!"};
  // currentId names the slot for the next judgement, so it is compared after the call: the fourth
  // judgement fills slot 3 and leaves 0, and the fifth overwrites "PERFECT!" in slot 0.
  const int nextIds[] = {1, 2, 3, 0, 1};
  for (int call = 0; call < 5; ++call) {
    display.animateNextResult(types[call]);
    EXPECT_EQ(display.currentId, nextIds[call]) << call;
    EXPECT_EQ(text(call % 4).text(), words[call]) << call;
  }
  EXPECT_EQ(text(1).text(), "GOOD") << "slot 1 keeps the second judgement";
  // The label changes within the call, but the clip is checked only after a frame has let the
  // animators run.
  world.app().runFrames(1);
  EXPECT_EQ(animator(2).currentClip(), "fail");
  EXPECT_EQ(animator(3).currentClip(), "show");
}

TEST_F(ResultsTest, TheShowClipFadesTheWordAwayAndTheNextJudgementRestartsIt) {
  display.animateNextResult("perfect");
  world.app().runFrames(60);
  EXPECT_FLOAT_EQ(text(0).color().a, 0);
  // Slot 0 was used first, so the four calls go to slots 1, 2, 3 and then 0 again; fewer would not
  // reach the faded word.
  for (int i = 0; i < 4; ++i)
    display.animateNextResult("good");
  world.app().runFrames(6);
  EXPECT_EQ(text(0).text(), "GOOD");
  EXPECT_FLOAT_EQ(text(0).color().a, 1);
  // Only 6 frames, about 0.1 s, have passed since the reuse. A clip that had simply run on would
  // be past one second, so the small time shows that it restarted.
  EXPECT_LT(animator(0).clipTime(), 0.2f);
}

TEST_F(ResultsTest, IncrementCurrentIdWrapsFromThreeToZero) {
  // Sets the last slot directly, so the wrap is tested without any judgement being shown.
  display.currentId = 3;
  display.incrementCurrentId();
  EXPECT_EQ(display.currentId, 0);
  display.incrementCurrentId();
  EXPECT_EQ(display.currentId, 1);
}

TEST_F(ResultsTest, ASlotWithoutItsResultIsSkippedAndSaidSo) {
  slot(1).destroy();
  display.currentId = 1;
  display.animateNextResult("perfect");
  // The number moves on even though nothing could be shown, so one broken slot costs one judgement
  // and the next lands in slot 2.
  EXPECT_EQ(display.currentId, 2);
  EXPECT_TRUE(world.log().contains("slot 1 of \"MotionControlResults\" has no"));
  display.animateNextResult("good");
  EXPECT_EQ(text(2).text(), "GOOD");
}

TEST_F(ResultsTest, ASlotNumberOutOfRangeStartsAgainAtZero) {
  // The bad number is logged and replaced by 0 before use, so the judgement is still shown, and
  // counting goes on from 1.
  display.currentId = 7;
  display.animateNextResult("perfect");
  EXPECT_EQ(text(0).text(), "PERFECT!");
  EXPECT_EQ(display.currentId, 1);
  EXPECT_TRUE(world.log().contains("MotionControlResults: slot 7 does not exist"));
}

TEST_F(ResultsTest, ASlotUsedBeforeItStartsFindsItsLabelAndAnimator) {
  MotionControlResults& fresh = createMotionControlResults(canvas);
  // No frame has run since this display was created, unlike the fixture's own. The slot therefore
  // cannot count on its start having happened and must find its label and animator when first
  // used.
  fresh.animateNextResult("bad");
  world.app().runFrames(1);
  SceneObject& first = *fresh.motionControlResults[0];
  EXPECT_EQ(first.find("Text")->getComponent<engine::ui::Text>()->text(), "TOO LATE");
  EXPECT_EQ(first.getComponent<engine::ui::Animator>()->currentClip(), "fail");
}

TEST_F(ResultsTest, ASlotWithoutALabelSaysSo) {
  // This object has neither a "Text" child nor an animator. Both messages are expected from one
  // call, so the missing label must not end it before the animator is looked for.
  SceneObject& bare = SceneObject::create("BareSlot", &canvas);
  MotionControlResult& result = bare.addComponent<MotionControlResult>();
  world.app().runFrames(1);
  result.animateIn("perfect", "PERFECT!", UIColors::green);
  EXPECT_TRUE(world.log().contains("MotionControlResult: no text under \"BareSlot\""));
  EXPECT_TRUE(world.log().contains("MotionControlResult: no animator on \"BareSlot\""));
}

}  // namespace
}  // namespace game
