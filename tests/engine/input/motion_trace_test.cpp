// Motion traces: CSV parsing with clear messages for bad lines, and playback on the headless
// clock into the fixed steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/headless/headless.h"

namespace engine {
namespace {

// Runs MotionTrace::parse over a table of CSV texts and compares the sample times it keeps and the
// lines it logs, then asks the two loaders for traces that do not exist. A parsed trace is also
// installed in a headless App, where a component notes the event times seen by each fixed step, so
// delivery can be checked step by step. The last test flips the development flag, which outlives
// the test, and therefore puts it back.
TEST(MotionTraceParse, ReadsSamplesAndSkipsWhatIsNotASample) {
  struct Case {
    const char* name;
    const char* csv;
    std::vector<double> times;
    const char* logged;  // nullptr: no line expected
  };
  const Case cases[] = {
      {"plain", "0,0,-1,0\n0.02,0.1,-1,0.5\n", {0, 0.02}, nullptr},
      {"header and comment", "t,x,y,z\n# still\n0,0,-1,0\n\n0.5, 0 , -1 ,0\r\n", {0, 0.5}, nullptr},
      {"too few fields", "0,0,-1,0\n0.1,0,-1\n0.2,0,-1,0\n", {0, 0.2}, "line 2 is not four"},
      {"text in a field", "0,0,-1,0\n0.1,zero,-1,0\n", {0}, "line 2 is not four"},
      {"extra field", "0,0,-1,0,7\n", {}, nullptr},  // a first bad line reads as a header
      {"trailing junk", "0,0,-1,0\n0.1,0,-1,0x\n", {0}, "line 2"},
      {"back in time", "0,0,-1,0\n0.5,0,-1,0\n0.4,0,-1,0\n", {0, 0.5}, "line 3 goes back"},
      {"empty", "", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture per case, so a message from an earlier case cannot satisfy this one.
    LogCapture capture;
    const MotionTrace trace = MotionTrace::parse(c.csv, "test.csv");
    std::vector<double> times;
    for (const TraceSample& s : trace.samples())
      times.push_back(s.t);
    EXPECT_EQ(times, c.times);
    if (c.logged) {
      EXPECT_TRUE(capture.contains(c.logged));
      EXPECT_TRUE(capture.contains("test.csv"));
    } else {
      // Accepted text and skipped headers must leave the log wholly empty.
      EXPECT_TRUE(capture.lines().empty());
    }
  }
  const MotionTrace trace = MotionTrace::parse("0.25,0.5,-1.5,2\n", "x");
  ASSERT_EQ(trace.samples().size(), 1u);
  EXPECT_EQ(trace.samples()[0].acceleration, (Vec3{0.5f, -1.5f, 2}));
  // The only sample lies at 0.25, so the duration counts from time 0 and not from the first
  // sample.
  EXPECT_DOUBLE_EQ(trace.duration(), 0.25);
}

TEST(MotionTraceLoad, AMissingFileIsLoggedAndAbsent) {
  LogCapture capture;
  EXPECT_FALSE(MotionTrace::loadFile("/nonexistent/trace.csv").has_value());
  EXPECT_TRUE(capture.contains("/nonexistent/trace.csv"));
  // The asset name is given without an extension; the logged path shows that .csv is added.
  EXPECT_FALSE(MotionTrace::loadAsset("Traces/none").has_value());
  EXPECT_TRUE(capture.contains("Traces/none.csv"));
}

TEST(TracePlaybackApp, SamplesReachTheFixedStepOfTheirTime) {
  HeadlessApp h = makeHeadlessApp();
  h.backend->setFrameLength(0.02);
  struct Collector : Component {
    // One inner vector per fixed step, empty ones included, so the index tells which step received
    // an event.
    std::vector<std::vector<double>>* steps;
    explicit Collector(std::vector<std::vector<double>>* s) : steps(s) {}
    void fixedUpdate() override {
      std::vector<double> times;
      for (const AccelerationEvent& e : input().accelerationEvents())
        times.push_back(e.time);
      steps->push_back(times);
    }
  };
  std::vector<std::vector<double>> steps;
  SceneObject::create().addComponent<Collector>(&steps);
  // Moves the clock off zero before the install, so that the offset added to trace times becomes
  // visible. The record of this step is then cleared.
  h.app->step();  // clock at 0.02
  steps.clear();
  auto playback = TracePlayback::install(
      *h.app, MotionTrace::parse("0,0,-1,0\n0.01,0,-1,0.7\n0.03,0,-1,0\n0.1,0,-1,0\n", "t"));
  EXPECT_FALSE(playback->finished());
  // The trace times 0, 0.01, 0.03 and 0.1 become 0.02, 0.03, 0.05 and 0.12. The first frame takes
  // two samples, the second one and the third none.
  h.app->runFrames(3);  // frames ending at 0.04, 0.06, 0.08: trace times + 0.02
  ASSERT_EQ(steps.size(), 3u);
  ASSERT_EQ(steps[0].size(), 2u);
  EXPECT_NEAR(steps[0][0], 0.02, 1e-9);
  EXPECT_NEAR(steps[0][1], 0.03, 1e-9);
  ASSERT_EQ(steps[1].size(), 1u);
  EXPECT_NEAR(steps[1][0], 0.05, 1e-9);
  EXPECT_TRUE(steps[2].empty());
  // A step without samples leaves the last delivered acceleration in place.
  EXPECT_EQ(h.app->input().acceleration(), (Vec3{0, -1, 0}));
  EXPECT_FALSE(playback->finished());
  // Three more frames bring the clock to 0.14, past the last sample at 0.12.
  h.app->runFrames(3);
  EXPECT_TRUE(playback->finished());
}

TEST(DevelopmentFlag, CanBeOverridden) {
  const bool built = developmentBuild();
  setDevelopmentBuild(!built);
  EXPECT_EQ(developmentBuild(), !built);
  setDevelopmentBuild(built);
  EXPECT_EQ(developmentBuild(), built);
}

}  // namespace
}  // namespace engine
