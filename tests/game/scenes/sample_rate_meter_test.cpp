// The sample-rate meter: samples in the second ending at the latest one, 0 once they stop.
#include "game/scenes/sample_rate_meter.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(SampleRateMeter, CountsTheSamplesOfTheLastSecond) {
  struct Case {
    int hertz;
    double seconds;
    int expected;
  };
  const Case cases[] = {{60, 3, 60}, {100, 2, 100}, {30, 5, 30}, {60, 0.5, 30}, {1, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hertz) + " Hz for " + std::to_string(c.seconds) + " s");
    SampleRateMeter meter;
    const int n = static_cast<int>(c.seconds * c.hertz);
    double last = 0;
    for (int k = 1; k <= n; ++k) {
      last = static_cast<double>(k) / c.hertz;
      meter.add(last);
    }
    EXPECT_EQ(meter.samplesPerSecond(last), c.expected);
  }
}

TEST(SampleRateMeter, ReadsZeroWithoutSamplesAndOnceTheyStop) {
  SampleRateMeter meter;
  EXPECT_EQ(meter.samplesPerSecond(10), 0);
  for (int k = 1; k <= 120; ++k)
    meter.add(k / 60.0);
  EXPECT_EQ(meter.samplesPerSecond(2.5), 60);
  EXPECT_EQ(meter.samplesPerSecond(3.0), 0);
}

TEST(SampleRateMeter, AnUnevenStreamCountsWhatArrived) {
  SampleRateMeter meter;
  // Bursts of three samples every 0.1 s, as a browser that batches its events.
  double last = 0;
  for (int burst = 1; burst <= 30; ++burst) {
    for (int i = 0; i < 3; ++i) {
      last = burst * 0.1 + i * 0.001;
      meter.add(last);
    }
  }
  EXPECT_EQ(meter.samplesPerSecond(last), 30);
}

}  // namespace
}  // namespace game
