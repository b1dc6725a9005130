#include "engine/rhythm/analysis.h"

#include <algorithm>
#include <cmath>

namespace engine::rhythm {
namespace {

// Spectrum frames per released value: two hops, about 43 a second at 44.1 kHz.
constexpr int FRAMES_PER_VALUE = 2;
// The flux of a frame centred on an attack peaks slightly before it; measured on synthetic
// drum hits, this brings beat times onto the attacks.
constexpr double BEAT_OFFSET_SECONDS = 0.0087;

double lookahead() {
  return std::max(BeatTracker::LOOKAHEAD_SECONDS, Segmenter::LOOKAHEAD_SECONDS);
}

// Seconds of features the block ending at `committed` needs: its look-ahead, and from the first
// block on the stretch the tempo's first level is chosen on.
double featuresNeeded(double committed) {
  return std::max(committed + lookahead(), TempoTracker::FIRST_WINDOW_SECONDS);
}

}  // namespace

Analysis::Analysis(ClipPtr clip, AnalysisOptions options)
    : clip_(std::move(clip)),
      options_(options),
      features_(*clip_),
      beats_(features_.frameRate()),
      segmenter_(features_.frameRate() / FRAMES_PER_VALUE) {}

double Analysis::progress() const {
  const double length = clip_->length();
  return length <= 0 ? 1.0 : std::min(1.0, committed_ / length);
}

AnalysisChunk Analysis::step(double seconds) {
  AnalysisChunk chunk;
  const int blocks = std::max(1, static_cast<int>(std::ceil(seconds / BLOCK_SECONDS - 1e-9)));
  for (int i = 0; i < blocks && !done(); ++i)
    commitBlock(chunk);
  return chunk;
}

void Analysis::commitBlock(AnalysisChunk& chunk) {
  committed_ = std::min(clip_->length(), committed_ + BLOCK_SECONDS);
  const bool final = committed_ >= clip_->length();
  const double rate = features_.frameRate();
  features_.computeUntil(static_cast<std::int64_t>(std::ceil(featuresNeeded(committed_) * rate)) +
                         FRAMES_PER_VALUE);
  const int hop = features_.hop();
  const double valueSeconds = static_cast<double>(FRAMES_PER_VALUE * hop) / clip_->sampleRate();

  // Value j covers clip frames [j, j + 1) × FRAMES_PER_VALUE × hop; its spectrum is the frame
  // centred in the middle of that span.
  for (;; ++nextValue_) {
    const double at = nextValue_ * valueSeconds;
    const std::int64_t spectrum = nextValue_ * FRAMES_PER_VALUE + FRAMES_PER_VALUE / 2;
    if ((!final && at >= committed_) || spectrum >= features_.computed() || at >= clip_->length())
      break;
    const std::int64_t first = nextValue_ * FRAMES_PER_VALUE * hop;
    chunk.volume.push_back({at, features_.volume(first, first + FRAMES_PER_VALUE * hop)});
    const float* bands = features_.bands(spectrum);
    chunk.frequencies.push_back({at, std::vector<float>(bands, bands + FREQUENCY_BANDS)});
    segmenter_.add(bands);
  }
  segmenter_.commit(committed_, final, chunk.segments);

  if (!options_.beatTracking)
    return;
  std::vector<TrackedBeat> tracked;
  const OnsetCurves curves{features_.flux(),          features_.accentFlux(),
                           features_.midAccentFlux(), features_.highAccentFlux(),
                           features_.lowAccentFlux(), features_.percussiveFlux()};
  beats_.commit(curves, static_cast<std::int64_t>(committed_ * rate), final, tracked);
  for (const TrackedBeat& b : tracked) {
    const double at = std::max(0.0, b.frame / rate + BEAT_OFFSET_SECONDS);
    chunk.beats.push_back(
        {static_cast<int>(nextBeatIndex_++), at, static_cast<float>(b.bpm), false});
    if (b.newTempo)
      chunk.tempoChanges.push_back({at, static_cast<float>(b.bpm)});
  }
  chunk.beatConfidence = static_cast<float>(beats_.confidence());
}

double AnalysisResult::tempo() const {
  if (beats.empty())
    return 0;
  std::vector<float> bpms;
  for (const Beat& b : beats)
    bpms.push_back(b.bpm);
  std::nth_element(bpms.begin(), bpms.begin() + bpms.size() / 2, bpms.end());
  return bpms[bpms.size() / 2];
}

AnalysisResult analyzeClip(ClipPtr clip, AnalysisOptions options) {
  AnalysisResult result;
  result.duration = clip->length();
  Analysis analysis(std::move(clip), options);
  while (!analysis.done()) {
    AnalysisChunk chunk = analysis.step(60);
    auto append = [](auto& to, auto& from) {
      to.insert(to.end(), std::make_move_iterator(from.begin()),
                std::make_move_iterator(from.end()));
    };
    append(result.beats, chunk.beats);
    append(result.tempoChanges, chunk.tempoChanges);
    result.confidence = chunk.beatConfidence;
    append(result.volume, chunk.volume);
    append(result.segments, chunk.segments);
    append(result.frequencies, chunk.frequencies);
  }
  return result;
}

}  // namespace engine::rhythm
