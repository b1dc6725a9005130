// The animator: default clip, triggers, curves on properties, events at a clip's time (the
// fade that calls onFadeComplete at its end), loops, and controllers loaded from JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/assets.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// "idle" holds the panel visible; "fadeOut" takes its alpha to 0 over 0.5 s and calls
// onFadeComplete at its end; "pulse" loops every 0.2 s with an event at 0.1.
std::shared_ptr<AnimatorController> fadeController() {
  // The order of the clips matters to callers: a test renames clips[1], the fade, to give its
  // controller another clip name.
  auto c = std::make_shared<AnimatorController>();
  AnimationClip idle;
  idle.name = "idle";
  idle.tracks.push_back({"", AnimatedProperty::ALPHA, {{0, {1}}}});
  AnimationClip fade;
  fade.name = "fadeOut";
  fade.length = 0.5f;
  fade.tracks.push_back({"", AnimatedProperty::ALPHA, {{0, {1}}, {0.5f, {0}, CurveEase::LINEAR}}});
  // The STEP key keeps the title active right up to 0.25 s and then switches it off, with no
  // values in between.
  fade.tracks.push_back(
      {"Title", AnimatedProperty::ACTIVE, {{0, {1}}, {0.25f, {0}, CurveEase::STEP}}});
  // The event sits exactly on the clip's length, so the last frame of the fade has to include its
  // end point.
  fade.events.push_back({0.5f, "onFadeComplete"});
  AnimationClip pulse;
  pulse.name = "pulse";
  pulse.length = 0.2f;
  pulse.loop = true;
  pulse.events.push_back({0.1f, "beat"});
  c->clips = {idle, fade, pulse};
  c->defaultClip = "idle";
  // An alias: "exit" starts fadeOut, while a clip's own name works as a trigger without an entry
  // here.
  c->triggers["exit"] = "fadeOut";
  return c;
}

class AnimatorTest : public UiTest {
 protected:
  // Title is made a child of the panel so that the track path "Title" finds it from the animator,
  // and the CanvasGroup holds the alpha that the clips drive. Frames of 0.05 s put the clip times
  // on whole frames: 0.2 s is four frames and 0.5 s is ten.
  AnimatorTest() {
    panel = &element("Panel", {0, 0}, {500, 500});
    group = &panel->addComponent<CanvasGroup>();
    title = &element("Title", {0, 0}, {100, 100}, panel);
    animator = &panel->addComponent<Animator>();
    animator->addEventListener("onFadeComplete",
                               [this] { completions.push_back(h.app->time().time()); });
    animator->addEventListener("beat", [this] { ++beats; });
    h.backend->setFrameLength(0.05);
  }
  SceneObject* panel = nullptr;
  SceneObject* title = nullptr;
  CanvasGroup* group = nullptr;
  Animator* animator = nullptr;
  std::vector<double> completions;
  int beats = 0;
};

TEST_F(AnimatorTest, TheEventAtTheEndOfTheFadeFiresOnceAtTheEnd) {
  animator->setController(fadeController());
  // A value that no clip sets at its start, so the 1 read after the step must come from the
  // default clip.
  group->setAlpha(0.3f);
  h.app->step();  // start: the default clip sets the alpha
  EXPECT_EQ(animator->currentClip(), "idle");
  EXPECT_FLOAT_EQ(group->alpha(), 1);

  animator->setTrigger("fadeOut");
  // Taken before the first frame of the fade, so the ten frames that follow measure its full
  // length.
  const double triggeredAt = h.app->time().time();
  h.app->runFrames(4);  // 0.2 s in
  EXPECT_EQ(animator->currentClip(), "fadeOut");
  // 0.2 s of 0.5 s is 0.4 of the way, which leaves an alpha of 0.6.
  EXPECT_NEAR(group->alpha(), 1 - 0.2f / 0.5f, 1e-4f);
  EXPECT_TRUE(title->activeSelf());
  h.app->runFrames(2);  // 0.3 s: the title's active key at 0.25 s has passed
  EXPECT_FALSE(title->activeSelf());
  EXPECT_TRUE(completions.empty());
  h.app->runFrames(4);  // 0.5 s
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_NEAR(completions[0] - triggeredAt, 0.5, 1e-6);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  h.app->runFrames(20);
  EXPECT_EQ(completions.size(), 1u);  // held at its end, never again
  EXPECT_FALSE(animator->playing());
  // Triggered again it plays again, through the alias as well.
  animator->setTrigger("exit");
  h.app->runFrames(11);
  EXPECT_EQ(completions.size(), 2u);
}

TEST_F(AnimatorTest, LoopsFireTheirEventsEveryLapAndUnknownTriggersWait) {
  animator->setController(fadeController());
  h.app->step();
  animator->setTrigger("pulse");
  h.app->runFrames(20);  // 1 s: five laps
  EXPECT_EQ(beats, 5);
  // Five laps have just ended, so the jump begins at the start of a lap. It passes the beats at
  // 0.1 and 0.3 and stops at 0.45, short of the one at 0.5: 5 + 2 = 7.
  animator->advance(0.45f);  // a long frame spanning two laps
  EXPECT_EQ(beats, 7);

  animator->setTrigger("animate");  // this controller has no such clip
  // The unmatched trigger neither stops the current clip nor gets lost.
  h.app->step();
  EXPECT_EQ(animator->currentClip(), "pulse");
  auto other = fadeController();
  other->clips[1].name = "animate";
  // The waiting trigger now finds its clip and starts it on the next step, without being set
  // again.
  animator->setController(other);
  h.app->step();
  EXPECT_EQ(animator->currentClip(), "animate");
}

TEST_F(AnimatorTest, AnEventMayDestroyTheAnimatedObject) {
  animator->setController(fadeController());
  // Added after the fixture's own listener for the same event, which still records the completion.
  animator->addEventListener("onFadeComplete", [this] { panel->destroy(); });
  // Taken while the panel exists, since the raw pointer cannot tell afterwards whether the object
  // is gone.
  const Ref<SceneObject> handle = panel->ref();
  h.app->step();
  animator->setTrigger("fadeOut");
  // Two frames more than the fade needs, so the app also runs on after the object has been
  // destroyed.
  h.app->runFrames(12);
  EXPECT_FALSE(handle.alive());
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(AnimatorTest, CurvesEaseBetweenKeys) {
  // The ease belongs to the key that the curve is heading for: OUT_QUAD on the second key shapes
  // the whole stretch from 0 to 1.
  AnimationTrack track{
      "", AnimatedProperty::SCALE, {{0, {1, 1, 1}}, {1, {2, 3, 1}, CurveEase::OUT_QUAD}}};
  // Times outside the keys hold the nearest key: -1 gives the first value, 7 the last.
  EXPECT_FLOAT_EQ(track.evaluate(-1)[0], 1);
  EXPECT_FLOAT_EQ(track.evaluate(0.5f)[0], 1 + 0.75f);
  EXPECT_FLOAT_EQ(track.evaluate(0.5f)[1], 1 + 2 * 0.75f);
  EXPECT_FLOAT_EQ(track.evaluate(7)[1], 3);
  EXPECT_FLOAT_EQ(evaluateCurveEase(CurveEase::IN_QUAD, 0.5f), 0.25f);
  // The first half of in-out quad is 2 * t * t, so 0.25 gives 2 * 0.0625 = 0.125.
  EXPECT_FLOAT_EQ(evaluateCurveEase(CurveEase::IN_OUT_QUAD, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(evaluateCurveEase(CurveEase::STEP, 0.99f), 0);
}

// Covers the forms the parser accepts: a clip without a length, a key without an ease, a trigger
// alias, and "next", which names the clip to play afterwards. A single number such as the scale
// 1.5 is used for the other components too.
constexpr const char* HAND_JSON = R"({
  "default": "idle",
  "triggers": {"move_left": "left"},
  "clips": [
    {"name": "idle", "tracks": [{"path": "Hand", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}]}]},
    {"name": "move", "length": 0.6, "next": "idle",
     "tracks": [{"path": "Hand", "property": "position",
                 "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.3, "v": [0, 0, 200], "ease": "outQuad"},
                          {"t": 0.6, "v": [0, 0, 0]}]},
                {"path": "Hand", "property": "scale", "keys": [{"t": 0, "v": 1.5}]}],
     "events": [{"t": 0.3, "function": "flick"}]},
    {"name": "left", "tracks": [{"path": "Hand", "property": "color", "keys": [{"t": 0, "v": [1, 0, 0, 1]}]}]}
  ]})";

TEST_F(AnimatorTest, ControllersLoadFromJson) {
  auto controller = AnimatorController::parse(HAND_JSON, "Animations/Tutorial_poum.json");
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->clips.size(), 3u);
  // This clip gives no length and its only key is at 0, so its length is 0.
  EXPECT_FLOAT_EQ(controller->find("left")->length, 0);
  EXPECT_EQ(controller->clipForTrigger("move_left")->name, "left");
  // The name has to match the path "Hand" in the tracks.
  Image& hand = image("Hand", {0, 0}, {100, 100}, panel);
  animator->setController(controller);
  int flicks = 0;
  animator->addEventListener("flick", [&] { ++flicks; });
  h.app->step();
  animator->setTrigger("move");
  // Six frames end on the middle key, where z peaks at 200 and the flick event fires.
  h.app->runFrames(6);  // 0.3 s
  EXPECT_NEAR(hand.object().localPosition().z, 200, 1e-3f);
  EXPECT_FLOAT_EQ(hand.object().localScale().y, 1.5f);
  EXPECT_EQ(flicks, 1);
  // Thirteen frames in all make 0.65 s, just past the 0.6 s of "move".
  h.app->runFrames(7);
  EXPECT_EQ(animator->currentClip(), "idle");  // "next" after the end
  animator->setTrigger("move_left");
  h.app->step();
  EXPECT_EQ(hand.color(), (Color{1, 0, 0, 1}));
  // The same clip tints a world sprite: the tutorial's hand is one.
  SpriteRenderer& sprite = hand.object().addComponent<SpriteRenderer>();
  // play applies the clip at once; no frame runs before the colour is read.
  animator->play("left");
  EXPECT_EQ(sprite.color(), (Color{1, 0, 0, 1}));
}

TEST_F(AnimatorTest, BrokenOrMissingControllersAreLoggedAndLeaveTheAnimatorAsItWas) {
  // Pairs a broken document with a fragment that its log message must contain, so each one has to
  // fail for its own reason.
  struct Case {
    const char* json;
    const char* logged;
  };
  const Case cases[] = {
      {"{", "parse"},
      {R"({"clips": 3})", "Animations/Bad.json"},
      {R"({"clips": [{"name": "a", "tracks": [{"property": "spin", "keys": []}]}]})", "spin"},
      {R"({"clips": [{"name": "a", "tracks": [{"property": "alpha", "keys": [{"t": 1, "v": 0}, {"t": 0, "v": 1}]}]}]})",
       "back in time"},
      {R"({"clips": [{"name": "a", "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": [1,2,3,4,5]}]}]}]})",
       "1 to 4"},
      {R"({"default": "b", "clips": [{"name": "a"}]})", "default clip \"b\""},
      {R"({"clips": [{"name": "a", "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 1, "ease": "wobble"}]}]}]})",
       "wobble"},
  };
  for (const Case& c : cases) {
    // A new capture per case keeps the message of an earlier case from satisfying this one.
    LogCapture capture;
    EXPECT_EQ(AnimatorController::parse(c.json, "Animations/Bad.json"), nullptr) << c.json;
    EXPECT_TRUE(capture.contains(c.logged)) << c.json;
    // The message also has to name the asset, or nobody could tell which file is broken.
    EXPECT_TRUE(capture.contains("Animations/Bad.json")) << c.json;
  }
  // A working controller is set first, so the last check can show that the failed load did not
  // replace it.
  animator->setController(fadeController());
  LogCapture capture;
  EXPECT_FALSE(animator->loadController("Animations/DoesNotExist"));
  EXPECT_TRUE(capture.contains("Animations/DoesNotExist.json not found"));
  EXPECT_TRUE(animator->controller()->find("fadeOut"));
}

TEST_F(AnimatorTest, LoadsAnAnimationAssetByPath) {
  const auto root = std::filesystem::temp_directory_path() / "flickbeat_ui_animator_test";
  std::filesystem::create_directories(root / "Animations");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the load
  // below.
  std::ofstream(root / "Animations" / "Tutorial_poum.json") << HAND_JSON;
  // The asset root is shared by the whole process, so it is saved here and put back after the
  // load.
  const auto previous = assets().root();
  setAssetRoot(root);
  // The path is given without its extension. A failed EXPECT lets the test go on, so the root is
  // still restored and the folder removed.
  EXPECT_TRUE(animator->loadController("Animations/Tutorial_poum"));
  setAssetRoot(previous);
  std::filesystem::remove_all(root);
  EXPECT_TRUE(animator->controller()->find("move"));
}

}  // namespace
}  // namespace engine::ui
