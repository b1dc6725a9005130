/*
 * Scores detected beats against reference beats in two ways. F-measure and mean offset pair the
 * beats one to one through match, while tempo ratio and mean phase use intervalOf to find the
 * reference interval around a time, so they still say something when no beat is within the
 * tolerance. Both helpers rely on ascending lists.
 */
#include "tests/engine/rhythm/beat_scoring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::beatscore {
namespace {

// Each reference beat takes the nearest unused detected beat in the window; both lists are
// ascending, so a window scan from a moving start is enough.
template <class OnMatch>
int match(const std::vector<double>& reference, const std::vector<double>& detected,
          double tolerance, OnMatch onMatch) {
  std::vector<bool> used(detected.size(), false);
  int hits = 0;
  std::size_t start = 0;
  for (double r : reference) {
    // Beats too early for this reference beat are too early for the later ones as well, so start
    // never moves back.
    while (start < detected.size() && detected[start] < r - tolerance)
      ++start;
    int best = -1;
    for (std::size_t i = start; i < detected.size() && detected[i] <= r + tolerance; ++i) {
      // Reference beats choose in order, and a tie keeps the earlier detection. With references
      // 1.00 and 1.05 and one detection at 1.04, the first takes it and the second goes unmatched.
      if (!used[i] && (best < 0 || std::abs(detected[i] - r) < std::abs(detected[best] - r)))
        best = static_cast<int>(i);
    }
    if (best >= 0) {
      used[best] = true;
      ++hits;
      onMatch(detected[best] - r);
    }
  }
  return hits;
}

// The reference interval [reference[k], reference[k + 1]) holding t, or -1 outside the span.
int intervalOf(const std::vector<double>& reference, double t) {
  // A time exactly on a reference beat belongs to the interval it starts; the last beat starts
  // none and gives -1. So k + 1 is a valid index whenever k is not negative.
  const auto after = std::upper_bound(reference.begin(), reference.end(), t);
  if (after == reference.begin() || after == reference.end())
    return -1;
  return static_cast<int>(after - reference.begin()) - 1;
}

}  // namespace

double fMeasure(const std::vector<double>& reference, const std::vector<double>& detected,
                double tolerance) {
  if (reference.empty() || detected.empty())
    return 0;
  const int hits = match(reference, detected, tolerance, [](double) {});
  const double precision = static_cast<double>(hits) / detected.size();
  const double recall = static_cast<double>(hits) / reference.size();
  // No hits would make this 0/0. With 60 references all hit among 120 detections, precision 0.5
  // and recall 1 give 2/3.
  return precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0;
}

double meanOffset(const std::vector<double>& reference, const std::vector<double>& detected,
                  double tolerance) {
  double sum = 0;
  const int hits = match(reference, detected, tolerance, [&](double d) { sum += d; });
  return hits > 0 ? sum / hits : 0;
}

double tempoRatio(const std::vector<double>& reference, const std::vector<double>& detected) {
  std::vector<double> ratios;
  for (std::size_t i = 1; i < detected.size(); ++i) {
    // The midpoint picks the interval, so slight jitter around a reference beat does not select
    // the neighbouring one.
    const int k = intervalOf(reference, 0.5 * (detected[i - 1] + detected[i]));
    const double interval = detected[i] - detected[i - 1];
    if (k >= 0 && interval > 0)
      ratios.push_back((reference[k + 1] - reference[k]) / interval);
  }
  if (ratios.empty())
    return 0;
  // For an even count this takes the upper of the two middle values.
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  return ratios[ratios.size() / 2];
}

double meanPhase(const std::vector<double>& reference, const std::vector<double>& detected) {
  double x = 0, y = 0;
  for (double t : detected) {
    const int k = intervalOf(reference, t);
    if (k < 0)
      continue;
    const double phase = (t - reference[k]) / (reference[k + 1] - reference[k]);
    // Summing unit vectors handles the wrap: phases 0.95 and 0.05 average to 0, not 0.5.
    x += std::cos(2 * std::numbers::pi * phase);
    y += std::sin(2 * std::numbers::pi * phase);
  }
  if (x == 0 && y == 0)
    return 0;
  const double phase = std::atan2(y, x) / (2 * std::numbers::pi);
  // atan2 gives -0.5 to 0.5 of a turn, so -0.25 becomes 0.75.
  return phase < 0 ? phase + 1 : phase;
}

}  // namespace engine::beatscore
