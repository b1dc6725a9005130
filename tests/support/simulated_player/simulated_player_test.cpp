// The simulated player against the real detectors: each take's trace, fed to the detector of
// its entry over the entry's window, fires that detector once at the take's time; a miss leaves
// a quiet gap; an inversion is the opposite excursion, which the detector calls inverted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "game/gameplay/back_motion_detector.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/front_motion_detector.h"
#include "game/gameplay/left_motion_detector.h"
#include "game/gameplay/right_motion_detector.h"
#include "game/gameplay/up_motion_detector.h"
#include "tests/support/simulated_player/headless_feed.h"
#include "tests/support/simulated_player/simulated_player.h"

namespace game::sim {
namespace {

// Plays scripted motion through the detectors and checks when they answer. The chart from
// everyMovement() and the beat times from steadyBeats() drive a SimulatedPlayer; judge() takes one
// trace of the song and replays it through a new detector for each take, limited to samples near
// the entry's due time. Recorder turns callbacks into lists of song times, which the tests compare
// with the due time plus the take's planned error. The last test leaves judge() aside and lets a
// headless app deliver the samples through engine input in its fixed steps.
constexpr double BPM = 100;
// 0.6 s at 100 BPM, so two entries half a beat apart are due 0.3 s apart.
constexpr double BEAT = 60 / BPM;
constexpr double TICK = 1.0 / 60;

// Every callback with the song time of the sample that caused it.
struct Recorder : FrontMotionDelegate,
                  BackMotionDelegate,
                  LeftMotionDelegate,
                  RightMotionDelegate,
                  UpMotionDelegate {
  // Must be set before each accelerometerUpdate(): the callbacks bring no time of their own and
  // store whatever stands here.
  double now = 0;
  std::vector<double> triggered;
  std::vector<double> inverted;
  void frontMotionTriggered(MotionDetector&, float) override { triggered.push_back(now); }
  void frontMotionInverted(MotionDetector&, float) override { inverted.push_back(now); }
  void frontMotionPeakDetected(MotionDetector&, float) override {}
  void backMotionTriggered(MotionDetector&, float) override { triggered.push_back(now); }
  void backMotionInverted(MotionDetector&, float) override { inverted.push_back(now); }
  void backMotionPeakDetected(MotionDetector&, float) override {}
  void leftMotionTriggered(MotionDetector&, float) override { triggered.push_back(now); }
  void leftMotionInverted(MotionDetector&, float) override { inverted.push_back(now); }
  void leftMotionPeakDetected(MotionDetector&, float) override {}
  void rightMotionTriggered(MotionDetector&, float) override { triggered.push_back(now); }
  void rightMotionInverted(MotionDetector&, float) override { inverted.push_back(now); }
  void rightMotionPeakDetected(MotionDetector&, float) override {}
  void upMotionTriggered(MotionDetector&, float) override { triggered.push_back(now); }
  void upMotionPeakDetected(MotionDetector&, float) override {}
};

// The detector is given the recorder's address, so the recorder has to outlive it. judge() uses
// the result unchecked and so relies on takes having one of these five movements.
std::unique_ptr<MotionDetector> detectorFor(engine::Movement m, Recorder& r) {
  switch (m) {
    case engine::Movement::FORWARD:
      return std::make_unique<FrontMotionDetector>(&r);
    case engine::Movement::TOWARDS_PLAYER:
      return std::make_unique<BackMotionDetector>(&r);
    case engine::Movement::LEFT:
      return std::make_unique<LeftMotionDetector>(&r);
    case engine::Movement::RIGHT:
      return std::make_unique<RightMotionDetector>(&r);
    case engine::Movement::UP:
      return std::make_unique<UpMotionDetector>(&r);
  }
  return nullptr;
}

// A chart with every movement, a diamond and an opposite pair half a beat apart.
ScrollingMotionControlData everyMovement() {
  ScrollingMotionControlData chart;
  auto add = [&](int beat, const std::string& type, bool half = false, int part = 0) {
    chart.addMotionControl(std::make_shared<MotionControl>(beat, type, half, part));
  };
  add(8, MotionControl::TYPE_FRONT);
  add(10, MotionControl::TYPE_BACK);
  add(12, MotionControl::TYPE_LEFT);
  add(14, MotionControl::TYPE_RIGHT);
  add(16, MotionControl::TYPE_DIAMOND);
  add(18, MotionControl::TYPE_FRONT);
  // The flag moves this entry half a beat on, 0.3 s after the front move of beat 18. As the
  // seventh entry it becomes take 6, the one expected to carry the raised threshold.
  add(18, MotionControl::TYPE_BACK, true, 1);
  add(22, MotionControl::TYPE_UP);
  add(30, MotionControl::TYPE_FINISH);
  return chart;
}

// Forty beats of 0.6 s span about 24 s, which covers both the 20 s that judge() traces and the
// chart's last entry at beat 30.
engine::rhythm::BeatTrack steadyBeats() {
  SongData song;
  song.customBeatTrackNumberOfBeats = 40;
  song.customBeatTrackStartTime = 0.25f;
  song.customBeatTrackBPM = static_cast<float>(BPM);
  return SimulatedPlayer::fixedTempoTrack(song);
}

struct Window {
  double due = 0;
  std::vector<double> triggered;
  std::vector<double> inverted;
  engine::Vec3 firstStrong;  // the first user sample beyond 0.3 g, (0, 0, 0) when none
  MovementAnalysisResult analysis = MovementAnalysisResult::RESULT_ERROR;
};

// Feeds every take's own detector over the entry's window, as the scheduler opens it.
std::vector<Window> judge(SimulatedPlayer& player) {
  const engine::rhythm::BeatTrack beats = steadyBeats();
  // The single trace holds the moves of all takes, so the time window below is what keeps a
  // neighbour's move away from this take's detector.
  const auto samples = player.trace(0, 20, beats);
  std::vector<Window> out;
  for (const Take& take : player.takes()) {
    Recorder r;
    auto detector = detectorFor(take.movement, r);
    // The detector's mode follows the threshold the take was planned with, so both work to the
    // same level. The factor 1.15 matches the plan, where 0.45 becomes 0.5175.
    const bool higher = take.threshold > MotionDetector::BASE_PULSE_THRESHOLD;
    detector->resetDetector(
        higher ? Constants::DETECTOR_MODE_HIGHER_THRESHOLD : Constants::DETECTOR_MODE_NORMAL,
        1.15f);
    Window w;
    // Dereferenced without a check, so every entry of the chart has to lie on the beat track.
    w.due = *SimulatedPlayer::entryTime(take.entry, beats);
    // Half the window's width: 0.3 s for an upward move, 0.15 s for the others. The opposite pair
    // is due 0.3 s apart, so its two windows touch at their edges but do not overlap.
    const double h = take.movement == engine::Movement::UP ? BEAT * 0.5 : BEAT * 0.25;
    for (const engine::AccelerationEvent& e : samples) {
      if (e.time < w.due - h || e.time > w.due + h)
        continue;
      // A device at rest reads (0, -1, 0); taking that away leaves the player's own movement,
      // which is zero when the device is still.
      const engine::Vec3 user = e.acceleration - engine::Vec3{0, -1, 0};
      const float strongest = std::max({std::abs(user.x), std::abs(user.y), std::abs(user.z)});
      // The zero vector doubles as "nothing found yet". A sample beyond 0.3 g can never equal it,
      // so the first strong sample is kept and later ones are ignored.
      if (strongest > 0.3f && w.firstStrong == engine::Vec3{})
        w.firstStrong = user;
      // Set before the update, because a callback made during the update reads it.
      r.now = e.time;
      detector->accelerometerUpdate(user.x, user.y, user.z);
    }
    w.triggered = r.triggered;
    w.inverted = r.inverted;
    w.analysis = detector->getAnalysisResult();
    out.push_back(w);
  }
  return out;
}

struct TimingCase {
  const char* name;
  SimulatedPlayerDef def;
};

// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes of the case.
void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.name;
}

class CleanTakes : public ::testing::TestWithParam<TimingCase> {};

TEST_P(CleanTakes, EachDetectorFiresOnceAtTheTakesTime) {
  SimulatedPlayer player(everyMovement(), GetParam().def);
  ASSERT_EQ(player.takes().size(), 8u);  // the finish entry is no movement
  const auto windows = judge(player);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const Take& take = player.takes()[i];
    SCOPED_TRACE("take " + std::to_string(i) + " " + take.entry.type);
    ASSERT_EQ(windows[i].triggered.size(), 1u);
    EXPECT_TRUE(windows[i].inverted.empty());
    // The first sample at or past the crossing fires: at most one tick after it.
    const double crossing = windows[i].due + take.error;
    // With a crossing at 1.000 s and samples at 0.990 s and 1.007 s, the second one fires. The
    // extra 1e-6 on both sides only absorbs rounding.
    EXPECT_GE(windows[i].triggered[0], crossing - 1e-6);
    EXPECT_LT(windows[i].triggered[0], crossing + TICK + 1e-6);
  }
}

// The largest error here is 0.08 s. With a tick added it is still under 0.1 s, so each crossing
// stays inside the 0.15 s half window; a case with a much larger error would lose its trigger to
// the window's edge.
INSTANTIATE_TEST_SUITE_P(Timing, CleanTakes,
                         ::testing::Values(TimingCase{"onTime", {}},
                                           TimingCase{"late", {.timingBias = 0.05}},
                                           TimingCase{"early", {.timingBias = -0.06}},
                                           TimingCase{"spread", {.timingSpread = 0.08, .seed = 7}},
                                           TimingCase{"bluetooth", {.latency = 0.04}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatedPlayerPlan, TheOppositeHalfBeatGetsTheHigherThreshold) {
  SimulatedPlayer player(everyMovement());
  std::vector<float> thresholds;
  for (const Take& take : player.takes())
    thresholds.push_back(take.threshold);
  // Takes 5 and 6 are the pair around beat 18 and take 7 is the upward move at beat 22. Only the
  // second of the pair is raised, and the level is back to 0.45 for the move after it.
  EXPECT_FLOAT_EQ(thresholds[5], 0.45f);
  EXPECT_FLOAT_EQ(thresholds[6], 0.45f * 1.15f);
  EXPECT_FLOAT_EQ(thresholds[7], 0.45f);
}

TEST(SimulatedPlayerPlan, ErrorsStayWithinTheSpreadAroundBiasAndLatency) {
  SimulatedPlayer player(everyMovement(),
                         {.timingBias = 0.02, .timingSpread = 0.05, .latency = 0.1, .seed = 3});
  // Both start beyond any error this plan can give, so the first take replaces them.
  double lowest = 1, highest = -1;
  for (const Take& take : player.takes()) {
    lowest = std::min(lowest, take.error);
    highest = std::max(highest, take.error);
  }
  // Bias and latency add up to a centre of 0.02 + 0.1 = 0.12 s, and the spread of 0.05 s allows
  // 0.07 to 0.17 s.
  EXPECT_GE(lowest, 0.12 - 0.05 - 1e-9);
  EXPECT_LE(highest, 0.12 + 0.05 + 1e-9);
  EXPECT_GT(highest - lowest, 0.01);  // the spread is used, not a constant
}

TEST(SimulatedPlayerMisses, AMissLeavesAQuietGapAndTheOthersStillFire) {
  SimulatedPlayer player(everyMovement(), {.missRate = 0.5, .seed = 11});
  int missed = 0;
  const auto windows = judge(player);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const Take& take = player.takes()[i];
    SCOPED_TRACE("take " + std::to_string(i));
    if (take.missed) {
      ++missed;
      EXPECT_TRUE(windows[i].triggered.empty());
      EXPECT_TRUE(windows[i].inverted.empty());
      EXPECT_EQ(windows[i].analysis, MovementAnalysisResult::RESULT_FAILED_TOO_WEAK);
    } else {
      EXPECT_EQ(windows[i].triggered.size(), 1u);
    }
  }
  // Some takes must be missed and some made, or one branch of the loop above would never have been
  // checked.
  EXPECT_GT(missed, 0);
  EXPECT_LT(missed, static_cast<int>(windows.size()));
}

TEST(SimulatedPlayerInversions, AnInversionIsTheOppositeExcursionAndReadsInverted) {
  SimulatedPlayer player(everyMovement(), {.inversionRate = 1});
  const auto windows = judge(player);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const Take& take = player.takes()[i];
    SCOPED_TRACE("take " + std::to_string(i) + " " + take.entry.type);
    ASSERT_TRUE(take.inverted);
    const engine::Vec3 expected = engine::MotionSynth::direction(take.movement);
    const engine::Vec3 first = windows[i].firstStrong;
    // The dot product is negative when the first strong sample points against the take's own
    // direction. If no sample was strong, firstStrong is zero, the product is 0 and the check
    // fails.
    EXPECT_LT(first.x * expected.x + first.y * expected.y + first.z * expected.z, -0.3f);
    EXPECT_TRUE(windows[i].triggered.empty());
    // For an upward take this result is the only sign of the inversion, since Recorder gets no
    // callback for it.
    EXPECT_EQ(windows[i].analysis, MovementAnalysisResult::RESULT_FAILED_INVERTED);
    if (take.movement == engine::Movement::UP) {
      EXPECT_TRUE(windows[i].inverted.empty());  // the upward detector has no such callback
    } else {
      ASSERT_EQ(windows[i].inverted.size(), 1u);
      const double crossing = windows[i].due + take.error;
      // An inversion is timed like a trigger: it is reported at the first sample at or past the
      // planned crossing.
      EXPECT_GE(windows[i].inverted[0], crossing - 1e-6);
      EXPECT_LT(windows[i].inverted[0], crossing + TICK + 1e-6);
    }
  }
}

// What a game's fixed step receives: every sample with its time, fed to a forward detector.
struct StepListener : engine::Component {
  // Has to be set before the first step that brings samples, as calling an empty std::function
  // throws.
  std::function<void(const engine::AccelerationEvent&)> onSample;
  void fixedUpdate() override {
    for (const engine::AccelerationEvent& e : engine::input().accelerationEvents())
      onSample(e);
  }
};

// The feed queues one sample per tick with its time, and reads song time from the music.
TEST(HeadlessFeed, QueuesSixtySamplesASecondTimedOnTheSongClock) {
  engine::HeadlessApp headless = engine::makeHeadlessApp();
  SimulatedPlayer player(everyMovement());
  const engine::rhythm::BeatTrack beats = steadyBeats();
  const double songStart = 1.0;  // the music starts one second into the run
  MusicClock music;
  // There is no position until the run reaches songStart; from then on song time is run time less
  // one second, so 3.5 s into the run reads 2.5 s.
  music.position = [&]() -> std::optional<double> {
    const double now = headless.backend->now();
    return now >= songStart ? std::optional<double>(now - songStart) : std::nullopt;
  };
  // The feed gets a pointer to the local track, and both callbacks capture locals by reference, so
  // these must live as long as the feed uses them.
  music.beats = [&] { return &beats; };
  auto feed = HeadlessFeed::install(*headless.app, *headless.backend, player, music);
  Recorder r;
  FrontMotionDetector detector(&r);
  detector.resetDetector(Constants::DETECTOR_MODE_NORMAL, 1);
  std::vector<double> times;
  auto& listener = engine::SceneObject::create("listener").addComponent<StepListener>();
  listener.onSample = [&](const engine::AccelerationEvent& e) {
    times.push_back(e.time);
    const engine::Vec3 u = e.acceleration - engine::Vec3{0, -1, 0};
    // Sample times count from the start of the run, while entry times count from the start of the
    // music, hence the shift.
    r.now = e.time - songStart;
    detector.accelerometerUpdate(u.x, u.y, u.z);
  };
  headless.app->runUntil([&] { return headless.backend->now() >= 7.0; }, 1000);
  feed->uninstall(*headless.app);
  // Seven seconds at 60 samples a second would make about 420, so this keeps the loop below from
  // passing on a nearly empty list.
  ASSERT_GT(times.size(), 200u);
  // A skipped tick would show as a step of two ticks and a doubled one as a step of zero, also
  // across the moment the music starts.
  for (std::size_t i = 1; i < times.size(); ++i)
    ASSERT_NEAR(times[i] - times[i - 1], TICK, 1e-6);
  const double due = *SimulatedPlayer::entryTime(player.takes()[0].entry, beats);
  ASSERT_EQ(r.triggered.size(), 1u);
  EXPECT_NEAR(r.triggered[0], due, TICK + 1e-6);
}

}  // namespace
}  // namespace game::sim
