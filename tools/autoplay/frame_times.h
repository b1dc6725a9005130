// Frame times of a song and their percentiles (nearest rank), in milliseconds.
#pragma once

#include <vector>

namespace game::autoplay {

struct FramePercentiles {
  int frames = 0;
  double p50 = 0;  ///< milliseconds
  double p95 = 0;
  double p99 = 0;
  double max = 0;
};

/// The nearest-rank percentile `p` (0 to 100) of `samples`; 0 for none. Sorts `samples`.
double percentile(std::vector<double>& samples, double p);
/// The percentiles of `milliseconds`, one sample a frame.
FramePercentiles framePercentiles(std::vector<double> milliseconds);

}  // namespace game::autoplay
