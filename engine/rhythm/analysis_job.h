// AnalysisJob: runs an Analysis between frames. The sliced job does one slice per pump() on
// the game's thread; the threaded one (desktop) analyses on a worker and pump() only collects
// what it finished. Both hand over the same chunks in the same order.
#pragma once

#include <memory>

#include "engine/rhythm/analysis.h"

namespace engine::rhythm {

class AnalysisJob {
 public:
  virtual ~AnalysisJob() = default;
  /// On the game's thread, once per frame: the chunks that became available, oldest first.
  virtual std::vector<AnalysisChunk> pump() = 0;
  /// Share of the clip handed over by pump() so far, 0 → 1.
  virtual double progress() const = 0;
};

/// `initialSeconds` go in the first slice; every later pump() analyses `sliceSeconds`.
std::unique_ptr<AnalysisJob> makeSlicedJob(ClipPtr clip, AnalysisOptions options,
                                           double initialSeconds, double sliceSeconds);
/// The platform's best: a worker thread where there are threads, else the sliced job.
std::unique_ptr<AnalysisJob> makeBackgroundJob(ClipPtr clip, AnalysisOptions options,
                                               double initialSeconds, double sliceSeconds);

}  // namespace engine::rhythm
