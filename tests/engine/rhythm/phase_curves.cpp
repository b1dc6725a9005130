/*
 * Draws pulses and lists beat frames from the same first beat and period, so pulses at part 0 peak
 * on the grid's frames.
 */
#include "tests/engine/rhythm/phase_curves.h"

#include <cmath>
#include <cstddef>

namespace engine::rhythm::phasecurves {

std::vector<float> curve(std::initializer_list<Pulses> pulses) {
  std::vector<float> o(static_cast<std::size_t>(SECONDS * FRAME_RATE), 0.0f);
  for (const Pulses& p : pulses) {
    // The margin of 2 keeps the pulse's last frame inside the curve after rounding.
    for (double t = FIRST_BEAT + p.part * PERIOD; t + 2 < o.size(); t += PERIOD) {
      if (t < p.fromSeconds * FRAME_RATE || t >= p.untilSeconds * FRAME_RATE)
        continue;
      const auto at = static_cast<std::size_t>(std::lround(t));
      o[at - 1] += 0.5f * p.peak;
      o[at] += p.peak;
      o[at + 1] += 0.5f * p.peak;
    }
  }
  return o;
}

std::vector<std::int64_t> grid(int beats) {
  std::vector<std::int64_t> placed;
  // Rounded from the exact position, so steps vary: 20, 72, 123.
  for (int k = 0; k < beats; ++k)
    placed.push_back(std::lround(FIRST_BEAT + k * PERIOD));
  return placed;
}

}  // namespace engine::rhythm::phasecurves
