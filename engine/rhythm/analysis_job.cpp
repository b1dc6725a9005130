/*
 * Spreads an analysis over the game's frames by doing one slice inside each pump(), so every chunk
 * is handed over by the call that computed it.
 */
#include "engine/rhythm/analysis_job.h"

namespace engine::rhythm {
namespace {

class SlicedJob final : public AnalysisJob {
 public:
  SlicedJob(ClipPtr clip, AnalysisOptions options, double initialSeconds, double sliceSeconds)
      : analysis_(std::move(clip), options), next_(initialSeconds), slice_(sliceSeconds) {}

  std::vector<AnalysisChunk> pump() override {
    std::vector<AnalysisChunk> chunks;
    if (!analysis_.done()) {
      // Analysis works in whole blocks of one second, so a slice of 0.25 still analyses one
      // second.
      chunks.push_back(analysis_.step(next_));
      next_ = slice_;
    }
    // Refreshed even when done, so an empty clip reports 1 after its first pump().
    progress_ = analysis_.progress();
    return chunks;
  }
  double progress() const override { return progress_; }

 private:
  Analysis analysis_;
  double next_;
  double slice_;
  double progress_ = 0;
};

}  // namespace

std::unique_ptr<AnalysisJob> makeSlicedJob(ClipPtr clip, AnalysisOptions options,
                                           double initialSeconds, double sliceSeconds) {
  return std::make_unique<SlicedJob>(std::move(clip), options, initialSeconds, sliceSeconds);
}

}  // namespace engine::rhythm
