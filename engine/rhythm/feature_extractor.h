// FeatureExtractor: the short-time spectrum of a clip's mono mix, frame by frame on demand:
// the spectral flux of log magnitudes (the onset curves the beat tracker reads) and the
// FREQUENCY_BANDS log-spaced band magnitudes. Frame t is centred on sample t × hop().
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/rhythm/fft.h"
#include "engine/rhythm/rhythm_data.h"

namespace engine::rhythm {

class FeatureExtractor {
 public:
  explicit FeatureExtractor(const AudioClip& clip);

  int hop() const { return hop_; }
  /// Spectrum frames per second.
  double frameRate() const { return static_cast<double>(clip_.sampleRate()) / hop_; }
  /// Frames covering the whole clip.
  std::int64_t frameCount() const { return frameCount_; }
  std::int64_t computed() const { return static_cast<std::int64_t>(flux_.size()); }
  /// Computes frames up to (not including) `frame`, capped at frameCount().
  void computeUntil(std::int64_t frame);

  /// One value per computed frame: the onset curve over every band, where a soft hit counts
  /// nearly as much as a loud one (what the tempo and the beats' placing read) …
  const std::vector<float>& flux() const { return flux_; }
  /// … and over every band with far less compression, so loud accents stand above ghost notes
  /// (what the beat's phase is judged on).
  const std::vector<float>& accentFlux() const { return accentFlux_; }
  /// … and the same over the bands from 160 to 660 Hz only (the snare's body and the kick's
  /// click, without the bass notes and hi-hats), which says where the drums put the beat.
  const std::vector<float>& midAccentFlux() const { return midAccentFlux_; }
  /// … and over the bands from 2.6 kHz up (the hi-hats, whose accents keep to the beats and
  /// half-beats of a groove).
  const std::vector<float>& highAccentFlux() const { return highAccentFlux_; }
  /// … and over the bands below 160 Hz (the kick and the bass notes), which says whether a
  /// snare between the beats is on the "and" or the grid is half a beat off.
  const std::vector<float>& lowAccentFlux() const { return lowAccentFlux_; }
  /// … and the median over every band of the strongly compressed rise: a drum's hit rises
  /// across the spectrum, a pitched note in a few bands only, however loud, so this keeps the
  /// drums and leaves out the melody's syncopations.
  const std::vector<float>& percussiveFlux() const { return percussiveFlux_; }
  /// The band magnitudes of computed frame `t`: 10 × the RMS amplitude of the signal in each
  /// band, so a full-scale sine reads about 7 in its band.
  const float* bands(std::int64_t t) const {
    return &bands_[static_cast<std::size_t>(t) * FREQUENCY_BANDS];
  }

  /// 10 × the RMS of the mono mix over frames [first, last) of the clip.
  float volume(std::int64_t first, std::int64_t last) const;

 private:
  // A band sums `count` power bins from `first`, weighted by the `count` weights from
  // `weightStart` in bandWeights_: one flat table instead of a list per band.
  struct Band {
    int first;
    int count;
    int weightStart;
  };
  void computeFrame(std::int64_t t);
  void windowFrame(std::int64_t t);
  const float* monoMix(std::int64_t first, std::int64_t last);
  float bandPower(const Band& band) const;
  void layoutBands();

  const AudioClip& clip_;
  int fftSize_;
  int hop_;
  std::int64_t frameCount_;
  RealFft fft_;
  std::vector<float> window_;
  float bandScale_ = 0;
  float level_ = 0;
  float levelDecay_ = 1;
  std::vector<Band> bandLayout_;
  std::vector<float> bandWeights_;
  int midFirst_ = 0;  // the mid accent curve's bands: [midFirst_, midEnd_)
  int midEnd_ = 0;
  int highFirst_ = 0;        // the high accent curve's bands: [highFirst_, FREQUENCY_BANDS)
  std::vector<float> mono_;  // the mono mix of stereo clips from clip frame monoStart_
  std::int64_t monoStart_ = 0;
  std::vector<float> frame_;
  std::vector<float> power_;
  std::vector<float> previousLog_;
  std::vector<float> log_;
  std::vector<float> previousAccentLog_;
  std::vector<float> accentLog_;
  std::vector<float> flux_;
  std::vector<float> accentFlux_;
  std::vector<float> midAccentFlux_;
  std::vector<float> highAccentFlux_;
  std::vector<float> lowAccentFlux_;
  std::vector<float> percussiveFlux_;
  std::vector<float> rise_;  // one frame's rise per band, reordered to find the median
  std::vector<float> bands_;
};

}  // namespace engine::rhythm
