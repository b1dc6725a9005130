/*
 * Sorts a song's frame times and reads nearest-rank percentiles from them; the summary works on
 * its own copy, so the caller's samples keep their order.
 */
#include "tools/autoplay/frame_times.h"

#include <algorithm>
#include <cmath>

namespace game::autoplay {

double percentile(std::vector<double>& samples, double p) {
  if (samples.empty())
    return 0;
  std::sort(samples.begin(), samples.end());
  const double rank =
      std::ceil(std::clamp(p, 0.0, 100.0) / 100 * static_cast<double>(samples.size()));
  // Rank 1 is the lowest, so p = 0 gives the smallest sample. With 10 samples, p = 95 gives
  // ceil(9.5) = 10, hence index 9.
  const auto index = static_cast<std::size_t>(std::max(1.0, rank)) - 1;
  return samples[std::min(index, samples.size() - 1)];
}

FramePercentiles framePercentiles(std::vector<double> milliseconds) {
  FramePercentiles out;
  out.frames = static_cast<int>(milliseconds.size());
  out.p50 = percentile(milliseconds, 50);
  out.p95 = percentile(milliseconds, 95);
  out.p99 = percentile(milliseconds, 99);
  out.max = percentile(milliseconds, 100);
  return out;
}

}  // namespace game::autoplay
