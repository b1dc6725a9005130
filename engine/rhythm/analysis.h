// Analysis: the whole analysis of one clip, advanced a piece at a time and deterministic
// whatever the pieces: volume, frequency frames, beats, the tempo changes and the tracker's
// confidence, and section changes, each released once final. The library's simplest entry
// point is analyzeClip(), which runs it to the end.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/rhythm/beat_tracker.h"
#include "engine/rhythm/feature_extractor.h"
#include "engine/rhythm/rhythm_data.h"
#include "engine/rhythm/segmenter.h"

namespace engine::rhythm {

struct AnalysisOptions {
  bool beatTracking = true;
};

/// Features made final by one step, in time order within each list.
struct AnalysisChunk {
  std::vector<Beat> beats;
  /// The first beat's tempo, then every change of more than 4 %.
  std::vector<TempoPoint> tempoChanges;
  /// 0 → 1: how sure the tracker is of every beat released so far (see beatConfidence()).
  float beatConfidence = 0;
  std::vector<Value> volume;
  std::vector<Value> segments;
  std::vector<FrequencyFrame> frequencies;
};

class Analysis {
 public:
  /// Keeps `clip` alive for as long as the analysis runs.
  Analysis(ClipPtr clip, AnalysisOptions options);

  /// Seconds of clip audio whose features are all final after each step.
  static constexpr double BLOCK_SECONDS = 1.0;

  /// Makes at least `seconds` more of the clip final (whole blocks, at least one) and returns
  /// the features that became final. Does nothing once done().
  AnalysisChunk step(double seconds);
  bool done() const { return committed_ >= clip_->length(); }
  /// 0 → 1: the share of the clip whose features are final.
  double progress() const;

 private:
  void commitBlock(AnalysisChunk& chunk);

  ClipPtr clip_;
  AnalysisOptions options_;
  FeatureExtractor features_;
  BeatTracker beats_;
  Segmenter segmenter_;
  double committed_ = 0;
  std::int64_t nextValue_ = 0;  // index of the next volume value and frequency frame
  std::int64_t nextBeatIndex_ = 0;
};

struct AnalysisResult {
  double duration = 0;  ///< seconds
  std::vector<Beat> beats;
  std::vector<TempoPoint> tempoChanges;
  /// 0 → 1: how sure the tracker is of the beats, 0 without any: steady drums read 0.6 and
  /// more, noise below 0.3, most music between.
  float confidence = 0;
  std::vector<Value> volume;
  std::vector<Value> segments;
  std::vector<FrequencyFrame> frequencies;
  /// The median of the beats' tempo, 0 without beats.
  double tempo() const;
};

/// Analyses the whole clip at once (tools, tests): the same results the game gets in pieces.
AnalysisResult analyzeClip(ClipPtr clip, AnalysisOptions options = {});

}  // namespace engine::rhythm
