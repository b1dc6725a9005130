// Without threads (the web) the background job is the sliced one.
#include "engine/rhythm/analysis_job.h"

namespace engine::rhythm {

std::unique_ptr<AnalysisJob> makeBackgroundJob(ClipPtr clip, AnalysisOptions options,
                                               double initialSeconds, double sliceSeconds) {
  return makeSlicedJob(std::move(clip), options, initialSeconds, sliceSeconds);
}

}  // namespace engine::rhythm
