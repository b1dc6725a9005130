/*
 * Fills a RhythmData from a clip by handing the clip to an AnalysisJob and moving the job's chunks
 * across once per update. analyze() builds the empty tracks and the job, and pump() merges chunks
 * until progress reaches 1, then drops the job. Caller and component share the same data object,
 * so results appear in it as they are merged.
 */
#include "engine/rhythm/rhythm_analyzer.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine::rhythm {

RhythmDataPtr RhythmAnalyzer::analyze(ClipPtr clip, double initialLength) {
  data_ = std::make_shared<RhythmData>(clip ? clip->name() : "");
  // Points into data_'s own storage; null tells merge() to leave out beats, tempo changes and
  // confidence.
  beats_ = beatTracking_ ? &data_->AddBeatTrack("Beats") : nullptr;
  data_->valueTrackOrAdd("Volume");
  data_->valueTrackOrAdd("Segments");
  job_.reset();
  progress_ = 0;
  if (!clip) {
    logError("RhythmAnalyzer: no clip to analyse -> empty analysis");
    progress_ = 1;
    return data_;
  }
  const AnalysisOptions options{.beatTracking = beatTracking_};
  // A zero or negative initial length is raised to one analysis block.
  const double initial = std::max(initialLength, Analysis::BLOCK_SECONDS);
  job_ = useWorker_ ? makeBackgroundJob(std::move(clip), options, initial, sliceSeconds_)
                    : makeSlicedJob(std::move(clip), options, initial, sliceSeconds_);
  return data_;
}

double RhythmAnalyzer::progress() const {
  return progress_;
}

void RhythmAnalyzer::pump() {
  if (!job_)
    return;
  for (AnalysisChunk& chunk : job_->pump())
    merge(chunk);
  progress_ = std::max(progress_, job_->progress());
  if (progress_ >= 1)
    job_.reset();
}

void RhythmAnalyzer::merge(AnalysisChunk& chunk) {
  if (beats_) {
    for (const Beat& b : chunk.beats)
      beats_->add(b);
    for (const TempoPoint& p : chunk.tempoChanges)
      data_->addTempoChange(p);
    data_->setBeatConfidence(chunk.beatConfidence);
  }
  ValueTrack& volume = data_->valueTrackOrAdd("Volume");
  for (const Value& v : chunk.volume)
    volume.add(v);
  ValueTrack& segments = data_->valueTrackOrAdd("Segments");
  for (const Value& v : chunk.segments)
    segments.add(v);
  for (FrequencyFrame& f : chunk.frequencies)
    data_->frequencies().add(std::move(f));
}

}  // namespace engine::rhythm
