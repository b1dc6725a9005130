// The desktop motion synthesiser: pulse shape, 60 Hz delivery through the App, and every
// synthetic movement judged by the real detectors (gravity subtracted, as the game does).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/input/input.h"
#include "engine/platform/headless/headless.h"
#include "game/gameplay/back_motion_detector.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/front_motion_detector.h"
#include "game/gameplay/left_motion_detector.h"
#include "game/gameplay/right_motion_detector.h"
#include "game/gameplay/up_motion_detector.h"

namespace engine {
namespace {

// What each of the five detectors reported.
struct Reports : game::FrontMotionDelegate,
                 game::BackMotionDelegate,
                 game::LeftMotionDelegate,
                 game::RightMotionDelegate,
                 game::UpMotionDelegate {
  // Slots follow the Movement order used by DetectorBank::all() and MOVEMENTS: 0 front, 1 back, 2
  // left, 3 right, 4 up. One index can therefore name a movement, its detector and its counters.
  // Slot 4 of inverted has no callback here that raises it, so it stays 0.
  std::array<int, 5> triggered{};
  std::array<int, 5> inverted{};
  void frontMotionTriggered(game::MotionDetector&, float) override { ++triggered[0]; }
  void frontMotionInverted(game::MotionDetector&, float) override { ++inverted[0]; }
  void frontMotionPeakDetected(game::MotionDetector&, float) override {}
  void backMotionTriggered(game::MotionDetector&, float) override { ++triggered[1]; }
  void backMotionInverted(game::MotionDetector&, float) override { ++inverted[1]; }
  void backMotionPeakDetected(game::MotionDetector&, float) override {}
  void leftMotionTriggered(game::MotionDetector&, float) override { ++triggered[2]; }
  void leftMotionInverted(game::MotionDetector&, float) override { ++inverted[2]; }
  void leftMotionPeakDetected(game::MotionDetector&, float) override {}
  void rightMotionTriggered(game::MotionDetector&, float) override { ++triggered[3]; }
  void rightMotionInverted(game::MotionDetector&, float) override { ++inverted[3]; }
  void rightMotionPeakDetected(game::MotionDetector&, float) override {}
  void upMotionTriggered(game::MotionDetector&, float) override { ++triggered[4]; }
  void upMotionPeakDetected(game::MotionDetector&, float) override {}
};

// The five detectors in Movement order, fed user acceleration.
struct DetectorBank {
  // Each detector is handed the address of the same reports object, then reset to the given mode
  // and ratio so that all five start alike.
  explicit DetectorBank(int options, float ratio = 1.15f)
      : front(&reports), back(&reports), left(&reports), right(&reports), up(&reports) {
    for (game::MotionDetector* d : all())
      d->resetDetector(options, ratio);
  }
  // The order has to match the slots in Reports, since tests index this array and the counters
  // with the same number.
  std::array<game::MotionDetector*, 5> all() { return {&front, &back, &left, &right, &up}; }
  // Adding (0, 1, 0) to each sample takes out the resting reading of (0, -1, 0), so a still hand
  // feeds zeros. Every detector sees a sample before the next one is taken, which keeps the five
  // in step.
  void feed(const std::vector<AccelerationEvent>& samples) {
    for (const AccelerationEvent& e : samples) {
      const Vec3 user = e.acceleration - Vec3{0, -1, 0};
      for (game::MotionDetector* d : all())
        d->accelerometerUpdate(user.x, user.y, user.z);
    }
  }
  // Declared ahead of the detectors because members are built in declaration order: the object
  // exists before the detectors receive its address and outlives them on destruction.
  Reports reports;
  game::FrontMotionDetector front;
  game::BackMotionDetector back;
  game::LeftMotionDetector left;
  game::RightMotionDetector right;
  game::UpMotionDetector up;
};

// The detector index that sits on the same axis with the opposite sign.
int opposite(int index) {
  // Front pairs with back and left with right. Up has no partner, and its -1 equals no loop index,
  // so a comparison with it excludes no detector.
  constexpr std::array<int, 5> pairs{1, 0, 3, 2, -1};
  return pairs[static_cast<std::size_t>(index)];
}

// The first samplesUntil call brings the synth to time 0 and its result is dropped. The movement
// is then started with 0.25, and the caller receives everything from there up to the given time in
// one vector.
std::vector<AccelerationEvent> synthesise(MotionSynth& synth, Movement movement, double seconds) {
  synth.samplesUntil(0);
  synth.start(movement, 0.25);
  return synth.samplesUntil(seconds);
}

// Same order as DetectorBank::all() and the slots in Reports; reordering one without the others
// would pair movements with the wrong detector.
constexpr std::array<Movement, 5> MOVEMENTS{Movement::FORWARD, Movement::TOWARDS_PLAYER,
                                            Movement::LEFT, Movement::RIGHT, Movement::UP};

TEST(MotionSynthDetectors, EachMovementTriggersOnlyItsOwnDetector) {
  const int modes[] = {game::Constants::DETECTOR_MODE_NORMAL,
                       game::Constants::DETECTOR_MODE_HIGHER_THRESHOLD};
  for (int mode : modes) {
    for (int m = 0; m < 5; ++m) {
      SCOPED_TRACE("movement " + std::to_string(m) + ", mode " + std::to_string(mode));
      // A new synth and bank for every combination keep the counts of one movement out of the
      // next.
      MotionSynth synth;
      DetectorBank bank(mode);
      bank.feed(synthesise(synth, MOVEMENTS[static_cast<std::size_t>(m)], 1.5));
      for (int d = 0; d < 5; ++d) {
        const auto i = static_cast<std::size_t>(d);
        if (d == m) {
          EXPECT_EQ(bank.reports.triggered[i], 1) << "own detector " << d;
          EXPECT_EQ(bank.reports.inverted[i], 0) << "own detector " << d;
        } else {
          EXPECT_EQ(bank.reports.triggered[i], 0) << "detector " << d;
          // The stop at the end of a movement pushes the other way, so the detector on the same
          // axis with the opposite sign may report an inversion. It still must not trigger, which
          // the line above checks.
          if (d != opposite(m)) {
            EXPECT_EQ(bank.reports.inverted[i], 0) << "detector " << d;
          }
        }
      }
      EXPECT_EQ(bank.all()[static_cast<std::size_t>(m)]->getAnalysisResult(),
                game::MovementAnalysisResult::RESULT_OK);
    }
  }
}

TEST(MotionSynthDetectors, HoldingStillTriggersNothing) {
  MotionSynth synth;
  DetectorBank bank(game::Constants::DETECTOR_MODE_NORMAL);
  synth.samplesUntil(0);
  const auto samples = synth.samplesUntil(5);
  // 5 s at 60 Hz makes 300 samples. The count is exact because the earlier samplesUntil(0) has
  // already used up the start of the clock.
  EXPECT_EQ(samples.size(), 300u);
  bank.feed(samples);
  EXPECT_EQ(bank.reports.triggered, (std::array<int, 5>{}));
  EXPECT_EQ(bank.reports.inverted, (std::array<int, 5>{}));
}

TEST(MotionSynthShape, QuietSampleThenPushThenStopWithTheSameImpulse) {
  MotionSynthDef def;
  // With noise off the pulse can be compared with zero at both ends and its sum is not blurred.
  def.noise = 0;
  MotionSynth synth(def);
  for (Movement movement : MOVEMENTS) {
    const Vec3 axis = MotionSynth::direction(movement);
    // The dot product with the movement's direction gives a signed strength: positive while
    // pushing, negative while stopping. The same limits then serve all five movements.
    auto along = [&](double t) {
      const Vec3 v = synth.pulseAt(movement, t);
      return v.x * axis.x + v.y * axis.y + v.z * axis.z;
    };
    EXPECT_FLOAT_EQ(along(0), 0);
    float peak = 0, trough = 0, impulse = 0;
    // Steps of 1/60 s from 0 to 1 s, the rate at which samples are delivered. Adding v / 60
    // approximates the integral of acceleration over time, which is the change in velocity, so a
    // sum near 0 means that push and stop cancel.
    for (int k = 0; k <= 60; ++k) {
      const float v = along(k / 60.0);
      peak = std::max(peak, v);
      trough = std::min(trough, v);
      impulse += v / 60;
    }
    EXPECT_GT(peak, 0.9f);           // well past the 0.45 g threshold
    EXPECT_LT(trough, -0.2f);        // the stop has the opposite sign…
    EXPECT_GT(trough, -0.45f);       // …but never reaches the threshold itself
    EXPECT_NEAR(impulse, 0, 0.02f);  // and ends the hand at rest
    EXPECT_FLOAT_EQ(along(synth.pulseDuration()), 0);
  }
}

// Copies the acceleration events visible in each fixed step to a vector owned by the test. The
// pointer is borrowed, so the vector has to exist whenever a step runs.
struct Collector : Component {
  std::vector<AccelerationEvent>* out;
  explicit Collector(std::vector<AccelerationEvent>* o) : out(o) {}
  void fixedUpdate() override {
    for (const AccelerationEvent& e : input().accelerationEvents())
      out->push_back(e);
  }
};

TEST(MotionSynthApp, KeyPressesBecomeSixtyHertzSamplesWithGravity) {
  HeadlessApp h = makeHeadlessApp();
  h.backend->setFrameLength(0.02);
  std::vector<AccelerationEvent> samples;
  SceneObject::create().addComponent<Collector>(&samples);
  EXPECT_FALSE(MotionSynth::isStandingIn());
  auto synth = MotionSynth::install(*h.app);
  h.backend->setGravity({0.3f, -0.9f, 0}, false);  // the synthesiser's gyroscope wins
  h.backend->queueKey({Key::UP, true, false, 0.5});
  h.backend->queueKey({Key::UP, false, false, 0.6});
  // movementForKey has no entry for this key, so it must not disturb the movement begun by UP.
  h.backend->queueKey({Key::W, true, false, 0.7});  // outside the key map
  h.app->runFrames(100);                            // 2 s

  // 2 s at 60 Hz is 120 samples; up to two may be absent at the ends of the run.
  ASSERT_GE(samples.size(), 118u);
  ASSERT_LE(samples.size(), 120u);
  // Frames last 0.02 s and samples are 1/60 s apart, so some frames carry one sample and others
  // two. Even spacing shows that the times come from the sample rate and not from the frames.
  for (std::size_t i = 1; i < samples.size(); ++i)
    EXPECT_NEAR(samples[i].time - samples[i - 1].time, 1.0 / 60, 1e-6);
  float zPeak = 0, yMean = 0;
  for (const AccelerationEvent& e : samples) {
    // UP maps to FORWARD, whose push shows as positive z.
    zPeak = std::max(zPeak, e.acceleration.z);
    yMean += e.acceleration.y / static_cast<float>(samples.size());
    // The key press carries the time 0.5, so z has to stay near zero in all samples before it.
    if (e.time < 0.5) {
      EXPECT_LT(std::abs(e.acceleration.z), 0.02f);
    }
  }
  EXPECT_GT(zPeak, 0.9f);
  EXPECT_NEAR(yMean, -1, 0.01f);
  EXPECT_FALSE(synth->moving());
  EXPECT_TRUE(h.app->input().gyroscopeAvailable());
  // The backend was given a tilted gravity above, yet the input reports straight down while the
  // synthesiser is installed.
  EXPECT_EQ(h.app->input().gravity(), (Vec3{0, -1, 0}));
  EXPECT_TRUE(MotionSynth::isStandingIn());

  synth->uninstall(*h.app);
  samples.clear();
  h.app->runFrames(10);
  EXPECT_TRUE(samples.empty());
  EXPECT_FALSE(MotionSynth::isStandingIn());
}

TEST(MotionSynthApp, StandsAsideWhileARealSensorSends) {
  HeadlessApp h = makeHeadlessApp();
  h.backend->setFrameLength(0.02);
  std::vector<AccelerationEvent> samples;
  SceneObject::create().addComponent<Collector>(&samples);
  bool sensorLive = true;
  // The predicate captures sensorLive by reference, so changing the variable later switches the
  // synthesiser over without a new install.
  auto synth = MotionSynth::install(*h.app, {}, [&] { return sensorLive; });
  h.backend->setGravity({0.3f, -0.9f, 0}, true);
  // Pressed while the sensor is live: no movement may be under way after the second has passed.
  h.backend->queueKey({Key::UP, true, false, 0.1});
  h.app->runFrames(50);  // 1 s of the phone's own sensor
  EXPECT_TRUE(samples.empty());
  EXPECT_FALSE(synth->moving());
  EXPECT_EQ(h.app->input().gravity(), (Vec3{0.3f, -0.9f, 0}));
  EXPECT_FALSE(MotionSynth::isStandingIn());

  // Were it to fall silent, the synthesiser resumes from the present, without a catch-up burst.
  sensorLive = false;
  // One frame of 0.02 s spans 1.2 sample intervals, hence at most two samples. Making up for the
  // silent second would bring about 60.
  h.app->runFrames(1);
  EXPECT_LE(samples.size(), 2u);
  ASSERT_FALSE(samples.empty());
  // The clock goes from 1.00 to 1.02 in this frame, so an earlier time would betray samples left
  // over from the silent period.
  EXPECT_GT(samples.front().time, 0.98);
  EXPECT_EQ(h.app->input().gravity(), (Vec3{0, -1, 0}));
  EXPECT_TRUE(MotionSynth::isStandingIn());
}

// Pins the five mapped keys; a key outside the map yields nullopt and not a default movement.
TEST(MotionSynthKeys, TheKeyMap) {
  EXPECT_EQ(MotionSynth::movementForKey(Key::UP), Movement::FORWARD);
  EXPECT_EQ(MotionSynth::movementForKey(Key::DOWN), Movement::TOWARDS_PLAYER);
  EXPECT_EQ(MotionSynth::movementForKey(Key::LEFT), Movement::LEFT);
  EXPECT_EQ(MotionSynth::movementForKey(Key::RIGHT), Movement::RIGHT);
  EXPECT_EQ(MotionSynth::movementForKey(Key::SPACE), Movement::UP);
  EXPECT_EQ(MotionSynth::movementForKey(Key::ENTER), std::nullopt);
}

}  // namespace
}  // namespace engine
