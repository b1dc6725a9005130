// The five motion detectors: the sample tables of fixtures/detector_cases.json,
// plus reset, threshold, logging and the no-allocation rule.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/gameplay/back_motion_detector.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/front_motion_detector.h"
#include "game/gameplay/left_motion_detector.h"
#include "game/gameplay/right_motion_detector.h"
#include "game/gameplay/up_motion_detector.h"
#include "tests/support/allocation_counter.h"

namespace game {
namespace {

// Feeds accelerometer samples to the front, back, left, right and up detectors and compares the
// events they report with expected ones. A detector is built by name with a Recorder as its
// delegate, reset with its options, then given samples one by one; the Recorder notes each
// callback with the index of the sample that caused it. The fixture table covers the event
// sequences, while the later tests read the detectors' fields directly for state that events do
// not show. Every test that feeds samples calls resetDetector first.
struct Event {
  int sample;
  std::string kind;
  float value;
  // Compares the floats exactly. That works because add() rounds the recorded value, so it equals
  // a table value written with up to four decimals.
  bool operator==(const Event&) const = default;
};

// Lets GoogleTest print events readably when the two lists differ; it finds this operator because
// it lives in the same namespace as Event.
std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << "[" << e.sample << ", " << e.kind << ", " << e.value << "]";
}

// One recorder for all five interfaces; values are rounded to 1e-4 so tables can say 0.5.
class Recorder : public FrontMotionDelegate,
                 public BackMotionDelegate,
                 public LeftMotionDelegate,
                 public RightMotionDelegate,
                 public UpMotionDelegate {
 public:
  // Index of the sample being fed, counted from 0. The test advances it, not the Recorder.
  int sample = 0;
  std::vector<Event> events;
  // The detector that made the latest callback, or null before the first one. It is not owned and
  // serves only for comparing identity.
  MotionDetector* lastDetector = nullptr;

  // Rounds by way of a whole number of ten-thousandths: 0.45678 becomes 4568 and is stored as
  // 0.4568.
  void add(MotionDetector& d, const char* kind, float v) {
    lastDetector = &d;
    events.push_back({sample, kind, static_cast<float>(std::lround(v * 10000.0f)) / 10000.0f});
  }
  void frontMotionTriggered(MotionDetector& d, float v) override { add(d, "triggered", v); }
  void frontMotionInverted(MotionDetector& d, float v) override { add(d, "inverted", v); }
  void frontMotionPeakDetected(MotionDetector& d, float v) override { add(d, "peak", v); }
  void backMotionTriggered(MotionDetector& d, float v) override { add(d, "triggered", v); }
  void backMotionInverted(MotionDetector& d, float v) override { add(d, "inverted", v); }
  void backMotionPeakDetected(MotionDetector& d, float v) override { add(d, "peak", v); }
  void leftMotionTriggered(MotionDetector& d, float v) override { add(d, "triggered", v); }
  void leftMotionInverted(MotionDetector& d, float v) override { add(d, "inverted", v); }
  void leftMotionPeakDetected(MotionDetector& d, float v) override { add(d, "peak", v); }
  void rightMotionTriggered(MotionDetector& d, float v) override { add(d, "triggered", v); }
  void rightMotionInverted(MotionDetector& d, float v) override { add(d, "inverted", v); }
  void rightMotionPeakDetected(MotionDetector& d, float v) override { add(d, "peak", v); }
  // There is no inverted callback for up, so an up detector can record only "triggered" and
  // "peak".
  void upMotionTriggered(MotionDetector& d, float v) override { add(d, "triggered", v); }
  void upMotionPeakDetected(MotionDetector& d, float v) override { add(d, "peak", v); }
};

// The Recorder stays the caller's and must outlive the detector. An unknown kind gives null, which
// the table test turns into a failure.
std::unique_ptr<MotionDetector> make(const std::string& kind, Recorder* r) {
  if (kind == "front")
    return std::make_unique<FrontMotionDetector>(r);
  if (kind == "back")
    return std::make_unique<BackMotionDetector>(r);
  if (kind == "left")
    return std::make_unique<LeftMotionDetector>(r);
  if (kind == "right")
    return std::make_unique<RightMotionDetector>(r);
  if (kind == "up")
    return std::make_unique<UpMotionDetector>(r);
  return nullptr;
}

// The sample with `v` on the detector's own axis.
void feedAxis(MotionDetector& d, const std::string& kind, float v) {
  // Front and back share the z axis, left and right share x, and up uses y. The sign is passed
  // through unchanged, so cases for a detector that looks for negative values must contain
  // negative numbers.
  if (kind == "front" || kind == "back")
    d.accelerometerUpdate(0, 0, v);
  if (kind == "left" || kind == "right")
    d.accelerometerUpdate(v, 0, 0);
  if (kind == "up")
    d.accelerometerUpdate(0, v, 0);
}

// Any name not listed gives RESULT_ERROR, and that is also how the text "RESULT_ERROR" itself is
// mapped.
MovementAnalysisResult resultNamed(const std::string& name) {
  if (name == "RESULT_OK")
    return MovementAnalysisResult::RESULT_OK;
  if (name == "RESULT_FAILED_TOO_WEAK")
    return MovementAnalysisResult::RESULT_FAILED_TOO_WEAK;
  if (name == "RESULT_FAILED_INVERTED")
    return MovementAnalysisResult::RESULT_FAILED_INVERTED;
  return MovementAnalysisResult::RESULT_ERROR;
}

// A missing or malformed file makes parse throw, so the test fails instead of running with no
// cases.
nlohmann::json loadCases() {
  std::ifstream in(std::string(FIXTURE_DIR) + "/detector_cases.json");
  return nlohmann::json::parse(in);
}

TEST(MotionDetectorTable, EveryCaseYieldsExactlyItsEvents) {
  const nlohmann::json doc = loadCases();
  // Without this lower limit, a table that lost its cases would let the loop pass with nothing
  // checked.
  ASSERT_GE(doc["cases"].size(), 40u);
  for (const nlohmann::json& c : doc["cases"]) {
    const std::string name = c["name"];
    SCOPED_TRACE(name);
    const std::string kind = c["detector"];
    Recorder recorder;
    std::unique_ptr<MotionDetector> detector = make(kind, &recorder);
    ASSERT_NE(detector, nullptr);
    // A case may leave out its options and ratio; it then runs in normal mode with a ratio of 1.
    detector->resetDetector(c.value("options", 0), c.value("ratio", 1.0f));
    // A case gives either full x, y, z triples or single numbers that feedAxis puts on the
    // detector's own axis.
    if (c.contains("xyz")) {
      for (const auto& s : c["xyz"]) {
        detector->accelerometerUpdate(s[0].get<float>(), s[1].get<float>(), s[2].get<float>());
        // Advanced only after the update, so events raised during the call carry the index of the
        // sample that caused them.
        ++recorder.sample;
      }
    } else {
      for (const auto& v : c["samples"]) {
        feedAxis(*detector, kind, v.get<float>());
        ++recorder.sample;
      }
    }
    std::vector<Event> expected;
    for (const auto& e : c["events"]) {
      expected.push_back({e[0].get<int>(), e[1].get<std::string>(), e[2].get<float>()});
    }
    // Count, order, sample index, kind and value must all match, so a case with an empty event
    // list demands complete silence.
    EXPECT_EQ(recorder.events, expected);
    if (!recorder.events.empty()) {
      EXPECT_EQ(recorder.lastDetector, detector.get());
    }
    if (c.contains("analysis")) {
      EXPECT_EQ(detector->getAnalysisResult(), resultNamed(c["analysis"]));
    }
  }
}

TEST(MotionDetector, ResetSetsEveryFieldFromTheOptions) {
  FrontMotionDetector d;
  d.resetDetector(Constants::DETECTOR_MODE_HIGHER_THRESHOLD |
                      Constants::DETECTOR_MODE_DISABLE_STRICT_CHECKS |
                      Constants::DETECTOR_MODE_DISABLE_POINT_BELOW_CHECK,
                  1.15f);
  // The higher-threshold option multiplies the base threshold by the ratio: 0.45 * 1.15 = 0.5175.
  EXPECT_FLOAT_EQ(d.pulseThreshold, 0.5175f);
  EXPECT_FALSE(d.enableStrictMode);
  EXPECT_FALSE(d.enablePointBelowCheck);

  // The first sample jumps to z = 0.9 with no low point before it, which the options allow, and
  // the fall to 0.1 completes the peak. The mixed signs on x and y leave extremes for the next
  // reset to clear.
  d.accelerometerUpdate(0.3f, -0.2f, 0.9f);
  d.accelerometerUpdate(-0.3f, 0.2f, 0.1f);
  EXPECT_TRUE(d.pulseDetected);
  EXPECT_TRUE(d.peakDetected);
  d.disableDetector();
  d.minMaxDisabled = true;

  // The ratio of 3 is deliberately large: in normal mode it must be ignored, leaving the threshold
  // at 0.45 and not 1.35.
  d.resetDetector(Constants::DETECTOR_MODE_NORMAL, 3.0f);
  EXPECT_FLOAT_EQ(d.pulseThreshold, 0.45f);
  EXPECT_TRUE(d.enableStrictMode);
  EXPECT_TRUE(d.enablePointBelowCheck);
  EXPECT_FALSE(d.triggerDisabled);
  EXPECT_FALSE(d.minMaxDisabled);
  EXPECT_FALSE(d.hasPointBelow);
  EXPECT_FALSE(d.pulseDetected);
  EXPECT_FALSE(d.peakDetected);
  EXPECT_EQ(d.lastZValue, 0.0f);
  for (float v : {d.xMin, d.xMax, d.yMin, d.yMax, d.zMin, d.zMax})
    EXPECT_EQ(v, 0.0f);
}

TEST(MotionDetector, InvertedIsSilentUntilResetButTracksExtremes) {
  Recorder r;
  FrontMotionDetector d(&r);
  d.resetDetector(0, 1);
  // The swing to -0.6 goes the wrong way and raises the only event. The later 0.5 and 0.9 are past
  // the 0.45 threshold but stay silent, while zMax still climbs to 0.95.
  for (float z : {0.1f, -0.6f, 0.5f, 0.1f, 0.9f, 0.95f, 0.2f})
    d.accelerometerUpdate(0, 0, z);
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].kind, "inverted");
  EXPECT_TRUE(d.triggerDisabled);
  EXPECT_FLOAT_EQ(d.zMax, 0.95f);

  r.events.clear();
  d.resetDetector(0, 1);
  for (float z : {0.1f, 0.5f})
    d.accelerometerUpdate(0, 0, z);
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].kind, "triggered");
}

TEST(MotionDetector, DisabledDetectorDoesNotTriggerAndEnableRestoresIt) {
  Recorder r;
  LeftMotionDetector d(&r);
  d.resetDetector(0, 1);
  // Disabling has to come after the reset, because resetDetector enables the trigger again.
  d.disableDetector();
  d.accelerometerUpdate(0.1f, 0, 0);  // near side is not recorded while disabled
  d.accelerometerUpdate(0.6f, 0, 0);
  EXPECT_TRUE(r.events.empty());
  EXPECT_FALSE(d.hasPointBelow);
  d.enableDetector();
  // The near-side sample is needed again, since the one fed while disabled left no low point; only
  // then can 0.6 trigger.
  d.accelerometerUpdate(0.1f, 0, 0);
  d.accelerometerUpdate(0.6f, 0, 0);
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].kind, "triggered");
}

TEST(MotionDetector, WithoutDelegateTheStateMachineStillRuns) {
  BackMotionDetector d;
  d.resetDetector(0, 1);
  // The values run near, past the threshold, then back towards zero: -0.5 sets the pulse and the
  // return to -0.2 the peak. With no delegate, the two flags are the only evidence.
  d.accelerometerUpdate(0, 0, -0.1f);
  d.accelerometerUpdate(0, 0, -0.5f);
  d.accelerometerUpdate(0, 0, -0.2f);
  EXPECT_TRUE(d.pulseDetected);
  EXPECT_TRUE(d.peakDetected);
}

TEST(MotionDetector, BaseAnalysisIsErrorAndFlagsRoundTrip) {
  // Plain adds nothing but a name, so the answers come from the base class: a detector that
  // supplies no analysis of its own reports RESULT_ERROR.
  struct Plain : MotionDetector {
    Plain() : MotionDetector("Plain") {}
  } plain;
  EXPECT_EQ(plain.getAnalysisResult(), MovementAnalysisResult::RESULT_ERROR);
  EXPECT_FALSE(plain.isExpectingAThresholdUpdate());
  plain.setExpectsThresholdUpdate(true);
  EXPECT_TRUE(plain.isExpectingAThresholdUpdate());
}

TEST(MotionDetector, LogLinesNameTheClass) {
  engine::LogCapture log;
  UpMotionDetector d;
  d.resetDetector(0, 1);
  d.updateThreshold(0.6f);
  EXPECT_FLOAT_EQ(d.pulseThreshold, 0.6f);
  EXPECT_TRUE(log.contains("++++++++++---> Updating UpMotionDetector threshold to 0.6"));
  d.accelerometerUpdate(0.25f, -0.5f, 1.0f);
  // The extremes start at 0, not at the first sample. A single x of 0.25 therefore gives xMin 0
  // and xMax 0.25, and a y of -0.5 gives yMin -0.5 and yMax 0.
  d.printMaximasAndMinimas();
  EXPECT_TRUE(
      log.contains("---> Detector::printMaximasAndMinimas() UpMotionDetector - xMin = 0, "
                   "xMax = 0.25, yMin = -0.5, yMax = 0, zMin = 0, zMax = 1"));
}

TEST(MotionDetector, AMillionSamplesToFiveDetectorsAllocateNothing) {
  Recorder r;
  // Reserved before counting starts, because growth of this vector would be counted against the
  // detectors. clear() keeps the capacity, so the room has to suffice only for the events between
  // two resets.
  r.events.reserve(64);
  FrontMotionDetector front(&r);
  BackMotionDetector back(&r);
  LeftMotionDetector left(&r);
  RightMotionDetector right(&r);
  UpMotionDetector up(&r);
  MotionDetector* all[] = {&front, &back, &left, &right, &up};
  engine::test::startCountingAllocations();
  for (int i = 0; i < 1000000; ++i) {
    // Also true at i = 0, which gives the detectors their first reset. The repeats wake any
    // detector that has gone silent, so the million samples do not run through the idle path
    // alone, and resetDetector itself falls under the no-allocation rule.
    if (i % 50000 == 0) {
      for (MotionDetector* d : all)
        d->resetDetector(0, 1);
      r.events.clear();
    }
    // A triangle wave with a period of 60 samples: v rises from -0.5 to 0.5 over the first 30 and
    // falls back over the rest. On z it is scaled by 1.2 and so reaches 0.6 either way.
    const float phase = static_cast<float>(i % 60) / 60.0f;
    const float v = phase < 0.5f ? phase * 2.0f - 0.5f : 0.5f - (phase - 0.5f) * 2.0f;
    for (MotionDetector* d : all)
      d->accelerometerUpdate(v, -v, v * 1.2f);
  }
  EXPECT_EQ(engine::test::stopCountingAllocations(), 0);
}

}  // namespace
}  // namespace game
