// RhythmAnalyzer: a component that analyses a clip between frames and fills the RhythmData it
// returned at once: the initial length first, then the rest slice by slice (on a worker thread
// where the platform has one). Watch progress() to start the music early.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/rhythm/analysis_job.h"
#include "engine/rhythm/rhythm_data.h"

namespace engine::rhythm {

class RhythmAnalyzer : public Component {
 public:
  /// Starts analysing `clip` and returns its data, empty for now: its "Beats" track (unless
  /// beat tracking is off), "Volume" and "Segments" value tracks and frequency frames fill in
  /// from the next frame on. The first `initialLength` seconds are analysed before anything is
  /// reported. A new call abandons the previous analysis. Without a clip: empty data, progress 1.
  RhythmDataPtr analyze(ClipPtr clip, double initialLength = 5);

  /// 0 → 1: the share of the clip whose features are in the data. Never goes back.
  double progress() const;
  bool isDone() const { return progress() >= 1; }

  /// The beat-tracking stage; switch it off before analyze() for songs with a beat track of
  /// their own. On by default.
  void setBeatTracking(bool enabled) { beatTracking_ = enabled; }
  bool beatTracking() const { return beatTracking_; }
  /// Seconds of audio analysed per frame after the initial length (3 by default).
  void setSliceSeconds(double seconds) { sliceSeconds_ = seconds; }
  /// Off: every slice runs on the game's thread even where a worker thread exists (the same
  /// results, in a fixed number of frames).
  void setUseWorkerThread(bool use) { useWorker_ = use; }

 protected:
  void update() override { pump(); }
  void onDestroy() override { job_.reset(); }

 private:
  void pump();
  void merge(AnalysisChunk& chunk);

  std::unique_ptr<AnalysisJob> job_;
  RhythmDataPtr data_;
  BeatTrack* beats_ = nullptr;
  bool beatTracking_ = true;
  bool useWorker_ = true;
  double sliceSeconds_ = 3;
  double progress_ = 0;
};

}  // namespace engine::rhythm
