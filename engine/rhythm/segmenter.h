// Segmenter: section changes from a novelty curve. The spectrum is summarised in half-second
// blocks of 16 band levels (dB); the novelty at a block boundary is the mean level difference
// between the few seconds before and after it, and a change is a novelty peak above a
// threshold. A step in loudness and a change of texture both register.
#pragma once

#include <array>
#include <vector>

#include "engine/rhythm/rhythm_data.h"

namespace engine::rhythm {

class Segmenter {
 public:
  /// `framesPerSecond`: frequency frames per second fed to add().
  explicit Segmenter(double framesPerSecond);

  static constexpr double BLOCK_SECONDS = 0.5;
  static constexpr int HALF_BLOCKS = 6;  ///< blocks on each side of a boundary
  static constexpr float THRESHOLD_DB = 6.0f;
  /// Seconds of frames commit() needs beyond the time it commits to.
  static constexpr double LOOKAHEAD_SECONDS = (2 * HALF_BLOCKS + 1) * BLOCK_SECONDS;

  /// Adds the FREQUENCY_BANDS magnitudes of the next frame.
  void add(const float* bands);
  /// Appends the changes before `seconds` (all that can be decided, with `final`); the value is
  /// the novelty in dB.
  void commit(double seconds, bool final, std::vector<Value>& out);

 private:
  static constexpr int GROUPS = 16;
  using Levels = std::array<float, GROUPS>;
  float novelty(int boundary) const;
  bool isPeak(int boundary, int lastBoundary) const;

  double framesPerSecond_;
  int framesPerBlock_;
  int framesInBlock_ = 0;
  std::array<double, GROUPS> power_{};
  std::vector<Levels> blocks_;
  int nextBoundary_ = HALF_BLOCKS;
};

}  // namespace engine::rhythm
