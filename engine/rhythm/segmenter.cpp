/*
 * Condenses frames into blocks of band levels, then reports block boundaries where the sound
 * changes most. add() completes the blocks; commit() walks nextBoundary_ forward, so each boundary
 * is decided once, and isPeak() compares its novelty() with its neighbours'.
 */
#include "engine/rhythm/segmenter.h"

#include <algorithm>
#include <cmath>

namespace engine::rhythm {

Segmenter::Segmenter(double framesPerSecond)
    : framesPerSecond_(framesPerSecond),
      framesPerBlock_(std::max(1, static_cast<int>(std::lround(BLOCK_SECONDS * framesPerSecond)))) {
}

void Segmenter::add(const float* bands) {
  constexpr int perGroup = FREQUENCY_BANDS / GROUPS;
  for (int b = 0; b < FREQUENCY_BANDS; ++b)
    power_[b / perGroup] += static_cast<double>(bands[b]) * bands[b];
  if (++framesInBlock_ < framesPerBlock_)
    return;
  Levels levels;
  // The small offset keeps silence finite, at -100 dB.
  for (int g = 0; g < GROUPS; ++g)
    levels[g] = static_cast<float>(10 * std::log10(power_[g] / framesPerBlock_ + 1e-10));
  blocks_.push_back(levels);
  power_.fill(0);
  framesInBlock_ = 0;
}

// Needs HALF_BLOCKS blocks on both sides of the boundary, which the ranges in commit() and
// isPeak() ensure.
float Segmenter::novelty(int boundary) const {
  float sum = 0;
  for (int g = 0; g < GROUPS; ++g) {
    float before = 0, after = 0;
    for (int k = 0; k < HALF_BLOCKS; ++k) {
      before += blocks_[boundary - 1 - k][g];
      after += blocks_[boundary + k][g];
    }
    sum += std::abs(after - before) / HALF_BLOCKS;
  }
  return sum / GROUPS;
}

bool Segmenter::isPeak(int boundary, int lastBoundary) const {
  const float here = novelty(boundary);
  if (here < THRESHOLD_DB)
    return false;
  for (int j = std::max(HALF_BLOCKS, boundary - HALF_BLOCKS);
       j <= std::min(lastBoundary, boundary + HALF_BLOCKS); ++j) {
    const float there = novelty(j);
    // Among equal peaks within reach the earliest wins, so a plateau is not reported twice there.
    if (there > here || (there == here && j < boundary))
      return false;
  }
  return true;
}

void Segmenter::commit(double seconds, bool final, std::vector<Value>& out) {
  const int blocks = static_cast<int>(blocks_.size());
  const int lastBoundary = blocks - HALF_BLOCKS;  // the last boundary with a full right side
  for (; nextBoundary_ <= lastBoundary; ++nextBoundary_) {
    const double at = nextBoundary_ * framesPerBlock_ / framesPerSecond_;
    // Every later neighbour must be measurable first: boundary 6 waits for lastBoundary 12, hence
    // 18 blocks. With `final`, the neighbours that exist suffice.
    const bool decidable = final || nextBoundary_ + HALF_BLOCKS <= lastBoundary;
    if ((!final && at >= seconds) || !decidable)
      break;
    if (isPeak(nextBoundary_, lastBoundary))
      out.push_back({at, novelty(nextBoundary_)});
  }
}

}  // namespace engine::rhythm
