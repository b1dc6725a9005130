// The "SensorCheck" scene on the headless App: synthetic movements (with gravity, as a phone
// reports them) counted by their own detectors, stillness counting nothing, the sample rate,
// the gravity that is subtracted, and what the labels show.
#include "game/scenes/sensor_check.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/headless/headless.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "game/scenes/sensor_check_scene.h"

namespace game {
namespace {

// Drives the sensor check scene on a headless app and reads back what it counted, measured and
// wrote on its labels. The tests queue acceleration samples on the backend, timed from the current
// moment, then run frames so that the clock passes over them. Results come through the SensorCheck
// component found in the loaded scene and through its view. Counts add up for as long as the scene
// lives, so repeated steps compare against earlier totals. The layout tests build their own apps,
// because the screen size has to be set first.
constexpr std::array<engine::Movement, 5> SYNTH_MOVEMENTS{
    engine::Movement::FORWARD, engine::Movement::TOWARDS_PLAYER, engine::Movement::LEFT,
    engine::Movement::RIGHT, engine::Movement::UP};

// The detector on the same axis with the opposite sign, in DetectorBank::MOVEMENTS order.
constexpr std::array<int, 5> OPPOSITE{1, 0, 3, 2, -1};

class SensorCheckScene : public ::testing::Test {
 protected:
  // The scene is registered before it is loaded by name, and it gets two frames before the lookup.
  // A failed lookup leaves check null.
  SensorCheckScene() {
    registerSensorCheckScene(h.app->scenes());
    h.app->scenes().loadScene(SENSOR_CHECK_SCENE);
    h.app->runFrames(2);
    check = SensorCheck::find();
  }
  // The null check sits here because ASSERT macros cannot be used in a constructor; a fatal
  // failure here also keeps the test body from running.
  void SetUp() override { ASSERT_NE(check, nullptr) << "the scene did not load"; }

  double now() const { return h.backend->now(); }

  /// Queues a synthetic movement starting `delay` seconds from now, seen through `gravity`.
  void queueMovement(engine::Movement movement, double delay,
                     engine::Vec3 gravity = SensorCheck::UPRIGHT_GRAVITY) {
    engine::MotionSynth synth;
    // The returned samples are dropped: only those of the second call are queued, and they reach
    // half a second past the end of the pulse.
    synth.samplesUntil(now());
    synth.start(movement, now() + delay);
    queueSamples(synth.samplesUntil(now() + delay + synth.pulseDuration() + 0.5), gravity);
  }

  /// Queues samples taken with upright gravity as a phone held under `gravity` reports them.
  void queueSamples(const std::vector<engine::AccelerationEvent>& samples, engine::Vec3 gravity) {
    // Swaps one gravity for the other and leaves the movement itself alone. A still sample of (0,
    // -1, 0) seen through (0, 0, -1) is queued as (0, 0, -1); with the default argument the two
    // terms cancel out.
    for (const engine::AccelerationEvent& e : samples)
      h.backend->queueAcceleration(e.time, e.acceleration - SensorCheck::UPRIGHT_GRAVITY + gravity);
  }

  /// Queues `seconds` of a still, upright phone sampled at `hertz`.
  void queueStill(double seconds, int hertz) {
    const double start = now();
    // Counting from 1 puts the first sample one period after now and the last one at the end of
    // the span: 3 seconds at 60 Hz give 180 samples.
    for (int k = 1; k <= static_cast<int>(seconds * hertz); ++k)
      h.backend->queueAcceleration(start + static_cast<double>(k) / hertz, {0, -1, 0});
  }

  // Counts 60 frames to the second. The cast drops a part frame and the extra frame makes up for
  // it, so 1.5 seconds become 91 frames.
  void runSeconds(double seconds) { h.app->runFrames(static_cast<int>(seconds * 60) + 1); }

  // Totals since the scene was loaded, in DetectorBank::MOVEMENTS order, so index 0 is the forward
  // detector.
  std::array<int, 5> fired() const {
    std::array<int, 5> out{};
    for (std::size_t i = 0; i < 5; ++i)
      out[i] = check->firedCount(DetectorBank::MOVEMENTS[i]);
    return out;
  }
  std::array<int, 5> inverted() const {
    std::array<int, 5> out{};
    for (std::size_t i = 0; i < 5; ++i)
      out[i] = check->invertedCount(DetectorBank::MOVEMENTS[i]);
    return out;
  }

  engine::HeadlessApp h = engine::makeHeadlessApp();
  // Borrowed from the loaded scene, not owned; valid only while that scene stays loaded.
  SensorCheck* check = nullptr;
};

TEST_F(SensorCheckScene, EachSyntheticMovementCountsOnItsOwnDetector) {
  for (std::size_t m = 0; m < 5; ++m) {
    SCOPED_TRACE("movement " + std::to_string(m));
    // One scene serves all five movements, so each round is judged by the change from these
    // snapshots.
    const std::array<int, 5> firedBefore = fired();
    const std::array<int, 5> invertedBefore = inverted();
    queueMovement(SYNTH_MOVEMENTS[m], 0.2);
    runSeconds(1.5);
    for (std::size_t d = 0; d < 5; ++d) {
      EXPECT_EQ(fired()[d] - firedBefore[d], d == m ? 1 : 0) << "detector " << d;
      // The detector opposite the movement may count an inversion, so it is left out of this
      // check. The cast keeps the comparison signed: for UP the entry is -1, which matches no
      // detector, and all five are checked.
      if (static_cast<int>(d) != OPPOSITE[m]) {
        EXPECT_EQ(inverted()[d], invertedBefore[d]) << "detector " << d;
      }
    }
  }
  EXPECT_EQ(fired(), (std::array<int, 5>{1, 1, 1, 1, 1}));
}

TEST_F(SensorCheckScene, AForwardFlickCountsForwardOnlyAndFlashesItsRow) {
  queueMovement(engine::Movement::FORWARD, 0.2);
  // The flick starts at 0.2 seconds, so this stops soon after it, while the flash is still more
  // than half lit.
  runSeconds(0.35);
  EXPECT_EQ(fired(), (std::array<int, 5>{1, 0, 0, 0, 0}));
  EXPECT_GT(check->flashLevel(GameplayMode::GAMEPLAY_FRONT), 0.5f);
  EXPECT_EQ(check->flashLevel(GameplayMode::GAMEPLAY_BACK), 0);
  const engine::ui::Image* row = check->view().highlight(0);
  ASSERT_NE(row, nullptr);
  EXPECT_GT(row->color().a, 0.5f);
  // The alpha carries the fade, so it is set to 1 on the copy to compare the colour alone.
  EXPECT_EQ(row->color().withAlpha(1), SensorCheckView::MOVEMENT_COLORS[0]);
  EXPECT_EQ(check->view().countLabel(0)->text(), "1");
  EXPECT_EQ(check->view().countLabel(1)->text(), "0");

  // Long enough for the flash to run out and for the rest of the pulse to pass, which must add
  // neither a count nor an inversion. The row then rests at its idle alpha.
  runSeconds(1.2);
  EXPECT_EQ(fired(), (std::array<int, 5>{1, 0, 0, 0, 0}));
  EXPECT_EQ(inverted(), (std::array<int, 5>{}));
  EXPECT_EQ(check->flashLevel(GameplayMode::GAMEPLAY_FRONT), 0);
  EXPECT_FLOAT_EQ(row->color().a, SensorCheckView::IDLE_HIGHLIGHT_ALPHA);
}

TEST_F(SensorCheckScene, FlicksKeepBeingCounted) {
  for (int flick = 0; flick < 4; ++flick) {
    queueMovement(engine::Movement::FORWARD, 0.1);
    runSeconds(1);
  }
  queueMovement(engine::Movement::LEFT, 0.1);
  runSeconds(1);
  queueMovement(engine::Movement::TOWARDS_PLAYER, 0.1);
  runSeconds(1);
  // Four forward, one towards the player and one left, listed in detector order and not in the
  // order they were played.
  EXPECT_EQ(fired(), (std::array<int, 5>{4, 1, 1, 0, 0}));
  // At least one reset for each of the six flicks, 4 + 1 + 1.
  EXPECT_GE(check->detectorResets(), 6);
}

TEST_F(SensorCheckScene, HoldingStillFiresNothing) {
  engine::MotionSynth synth;
  // No movement is ever started on this synth, so what it yields is a phone at rest. The run lasts
  // 0.2 seconds longer than the samples, so that all of them are read.
  synth.samplesUntil(now());
  queueSamples(synth.samplesUntil(now() + 5), SensorCheck::UPRIGHT_GRAVITY);
  runSeconds(5.2);
  EXPECT_EQ(fired(), (std::array<int, 5>{}));
  EXPECT_EQ(inverted(), (std::array<int, 5>{}));
  for (GameplayMode movement : DetectorBank::MOVEMENTS)
    EXPECT_EQ(check->flashLevel(movement), 0);
}

TEST_F(SensorCheckScene, TheSampleRateIsTheSamplesOfTheLastSecond) {
  for (int hertz : {60, 100, 30}) {
    SCOPED_TRACE(std::to_string(hertz) + " Hz");
    // Three seconds are queued but only about 2.5 are run before the rate is read, so samples
    // still arrive and the last second is full.
    queueStill(3, hertz);
    runSeconds(2.5);
    EXPECT_EQ(check->sampleRate(), hertz);
    EXPECT_EQ(check->view().sampleRateLabel()->text(),
              "SAMPLE RATE   " + std::to_string(hertz) + " / s");
    // Both runs together make 151 + 91 = 242 frames, about 4.03 seconds. The last sample was at 3
    // seconds, so it is more than a second old, and the next rate starts from an empty window.
    runSeconds(1.5);  // the samples have stopped
    EXPECT_EQ(check->sampleRate(), 0);
  }
}

TEST_F(SensorCheckScene, GravityComesFromTheGyroscopeWhenThereIsOne) {
  // A phone lying flat: gravity runs through the screen. Only the gyroscope's gravity turns
  // its samples back into the forward flick they are.
  const engine::Vec3 flat{0, 0, -1};
  struct Case {
    bool gyroscope;
    engine::Vec3 subtracted;
    int forward;
    const char* label;
  };
  // With the gyroscope, subtracting (0, 0, -1) leaves the bare flick. Without it (0, -1, 0) is
  // subtracted instead, so even a still sample keeps (0, 1, -1), and the forward count must not
  // move.
  const Case cases[] = {
      {true, flat, 1, "Gyroscope: present"},
      {false, SensorCheck::UPRIGHT_GRAVITY, 0, "Gyroscope: none, gravity taken as (0, -1, 0)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The count of the first case is still there in the second, so only the difference is
    // compared.
    const int before = check->firedCount(GameplayMode::GAMEPLAY_FRONT);
    h.backend->setGravity(flat, c.gyroscope);
    queueMovement(engine::Movement::FORWARD, 0.2, flat);
    runSeconds(1.5);
    EXPECT_EQ(check->gyroscopePresent(), c.gyroscope);
    EXPECT_EQ(check->gravity(), c.subtracted);
    EXPECT_EQ(check->firedCount(GameplayMode::GAMEPLAY_FRONT) - before, c.forward);
    EXPECT_EQ(check->view().gyroscopeLabel()->text(), c.label);
  }
}

TEST_F(SensorCheckScene, TheKeyboardsGyroscopeIsCalledSimulated) {
  auto synth = engine::MotionSynth::install(*h.app);
  runSeconds(0.1);
  EXPECT_TRUE(check->gyroscopePresent());
  EXPECT_EQ(check->view().gyroscopeLabel()->text(), "Gyroscope: simulated (keyboard)");
  EXPECT_EQ(check->view().hintLabel()->text(),
            "The arrows and space make the movements:\neach lights its row.");
  // The gyroscope still counts as present afterwards: the word "simulated" and the keyboard hint
  // depend on the installed synth, not on whether there is a gyroscope.
  synth->uninstall(*h.app);
  runSeconds(0.1);
  EXPECT_EQ(check->view().gyroscopeLabel()->text(), "Gyroscope: present");
  EXPECT_EQ(check->view().hintLabel()->text(),
            "Hold the phone upright and flick it:\neach movement lights its row.");
}

TEST_F(SensorCheckScene, TheLabelsShowTheLatestSampleAndGravityToThreeDecimals) {
  h.backend->setGravity({0.0004f, -0.9996f, 0.0123f}, true);
  // Timed just ahead of now, so it falls inside the 0.1 seconds run next. The component keeps the
  // full values and only the labels round: -0.98765 is shown as -0.988, and a gravity of -0.9996
  // as -1.000.
  h.backend->queueAcceleration(now() + 0.01, {0.1234f, -0.98765f, 0.5f});
  runSeconds(0.1);
  EXPECT_EQ(check->acceleration(), (engine::Vec3{0.1234f, -0.98765f, 0.5f}));
  EXPECT_EQ(check->view().accelerationLabel()->text(), "x +0.123   y -0.988   z +0.500");
  EXPECT_EQ(check->view().gravityLabel()->text(), "x +0.000   y -1.000   z +0.012");
}

TEST_F(SensorCheckScene, IsFoundOnlyWhileItsSceneIsLoaded) {
  EXPECT_NE(SensorCheck::find(), nullptr);
  // A scene that builds nothing is enough to replace the loaded one. The fixture's check pointer
  // must not be used after the change, so the test asks find() again.
  h.app->scenes().registerScene("Empty", [] {});
  h.app->scenes().loadScene("Empty");
  h.app->runFrames(1);
  EXPECT_EQ(SensorCheck::find(), nullptr);
}

TEST(SensorCheckView, CountsVectorsAndTheGyroscopeAreFormatted) {
  EXPECT_EQ(SensorCheckView::formatCount(0, 0), "0");
  EXPECT_EQ(SensorCheckView::formatCount(12, 0), "12");
  // The inverted part appears only when that count is not zero.
  EXPECT_EQ(SensorCheckView::formatCount(3, 2), "3   (2 inverted)");
  // The sign comes from the value before rounding, so -0.0004 keeps its minus, while 1.9996
  // carries over to 2.000.
  EXPECT_EQ(SensorCheckView::formatVector({-0.0004f, 1.9996f, -2}),
            "x -0.000   y +2.000   z -2.000");
  EXPECT_EQ(SensorCheckView::formatGyroscope(true, false), "Gyroscope: present");
  EXPECT_EQ(SensorCheckView::formatGyroscope(true, true), "Gyroscope: simulated (keyboard)");
  EXPECT_EQ(SensorCheckView::formatGyroscope(false, false),
            "Gyroscope: none, gravity taken as (0, -1, 0)");
}

// The headless screen size for one test; the default comes back after it.
struct ScreenSizeForTest {
  // Create it before the app, so that the app starts at this size; being declared first, it is
  // also destroyed after the app.
  explicit ScreenSizeForTest(engine::ScreenSize size) { engine::setHeadlessScreenSize(size); }
  ~ScreenSizeForTest() { engine::setHeadlessScreenSize({}); }
};

// Whether every corner of `rect` lies on a screen of `size` pixels.
::testing::AssertionResult onScreen(const engine::ui::RectTransform& rect,
                                    engine::ScreenSize size) {
  // A corner exactly on an edge passes. The first corner outside ends the check, and the failure
  // names its object and position.
  for (const engine::Vec2 corner : rect.screenCorners()) {
    if (corner.x < 0 || corner.y < 0 || corner.x > static_cast<float>(size.width) ||
        corner.y > static_cast<float>(size.height)) {
      return ::testing::AssertionFailure()
             << rect.object().name() << " has a corner at (" << corner.x << ", " << corner.y << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(SensorCheckLayout, EveryRowAndLabelIsOnScreenWhateverItsSizeAndAspect) {
  struct Case {
    engine::ScreenSize size;
    bool sideBySide;
  };
  const Case cases[] = {
      {{1280, 800}, true},    // a desktop browser
      {{1080, 1920}, false},  // the portrait reference
      {{1170, 2532}, false},  // a tall phone
      {{1536, 2048}, false},  // a tablet upright
      {{2048, 1536}, true},   // a tablet on its side
      {{2560, 720}, true},    // a very wide window
      {{540, 960}, false},    // the desktop's default window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width) + "x" + std::to_string(c.size.height));
    ScreenSizeForTest screen(c.size);
    engine::HeadlessApp h = engine::makeHeadlessApp();
    registerSensorCheckScene(h.app->scenes());
    h.app->scenes().loadScene(SENSOR_CHECK_SCENE);
    h.app->runFrames(2);
    const SensorCheck* check = SensorCheck::find();
    ASSERT_NE(check, nullptr);
    const SensorCheckView& view = check->view();
    // An ASSERT, because the next line dereferences the layout.
    ASSERT_TRUE(view.layout());
    EXPECT_EQ(view.layout()->sideBySide, c.sideBySide);
    // Labels and highlights are different types, so they are held by their common base, which is
    // enough to reach the object and its rectangle.
    std::vector<const engine::Component*> shown{view.gyroscopeLabel(), view.accelerationLabel(),
                                                view.gravityLabel(),   view.sampleRateLabel(),
                                                view.hintLabel(),      view.invertedLegendLabel()};
    for (std::size_t row = 0; row < DetectorBank::MOVEMENT_COUNT; ++row) {
      shown.push_back(view.highlight(row));
      shown.push_back(view.countLabel(row));
    }
    for (const engine::Component* element : shown) {
      ASSERT_NE(element, nullptr);
      EXPECT_TRUE(onScreen(engine::ui::RectTransform::of(element->object()), c.size));
    }
  }
}

TEST(SensorCheckLayout, TheArrangementFollowsTheWindowWhenItTurns) {
  ScreenSizeForTest screen({1080, 1920});
  engine::HeadlessApp h = engine::makeHeadlessApp();
  registerSensorCheckScene(h.app->scenes());
  h.app->scenes().loadScene(SENSOR_CHECK_SCENE);
  h.app->runFrames(2);
  const SensorCheck* check = SensorCheck::find();
  ASSERT_NE(check, nullptr);
  EXPECT_FALSE(check->view().layout()->sideBySide);
  engine::setHeadlessScreenSize({1280, 800});
  // One frame is all the view gets to notice the new size and rearrange itself.
  h.app->runFrames(1);
  EXPECT_TRUE(check->view().layout()->sideBySide);
  // Index 4 is the last of the five rows.
  EXPECT_TRUE(
      onScreen(engine::ui::RectTransform::of(check->view().highlight(4)->object()), {1280, 800}));
}

TEST(SensorCheckLayout, TheLargerOfTheTwoArrangementsIsChosen) {
  // Columns of 2160 x 1450 and 2160 x 2250: stacked 2160 x 3700, side by side 4320 x 2250.
  struct Case {
    engine::Vec2 canvas;
    SensorCheckLayout layout;
  };
  // Each arrangement's scale is the smallest of canvas width over its width, canvas height over
  // its height, and 1. For 2160 x 1350, stacked gives 1350 / 3700, about 0.36, and side by side
  // gives 2160 / 4320 = 0.5, so side by side wins. For 4320 x 900 it is about 0.24 against 900 /
  // 2250 = 0.4. The canvas of 2160 x 7400 stays at 1 because its width allows no more.
  const Case cases[] = {
      {{2160, 3840}, {false, 1}},    {{2160, 1350}, {true, 0.5f}},
      {{2160, 1850}, {false, 0.5f}},  // both fit at half size: stacked stays
      {{2160, 7400}, {false, 1}},    {{4320, 900}, {true, 0.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.canvas.x) + "x" + std::to_string(c.canvas.y));
    const SensorCheckLayout layout = SensorCheckView::layoutFor(c.canvas);
    EXPECT_EQ(layout.sideBySide, c.layout.sideBySide);
    EXPECT_FLOAT_EQ(layout.scale, c.layout.scale);
  }
}

}  // namespace
}  // namespace game
