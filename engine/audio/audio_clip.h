// AudioClip: decoded PCM in memory, shared between the sources that play it and the analysis.
// Load one with AudioClip::load("Songs/x") (tries .ogg, then .wav) or decode bytes directly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// Interleaved samples, full scale ±1; `channels` is 1 or 2.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

  /// The asset at `path` (no extension): "<path>.ogg", else "<path>.wav". Absent (with one
  /// logged line naming the file) when missing, truncated or not audio.
  static std::shared_ptr<const AudioClip> load(std::string_view path);
  /// Decodes OGG Vorbis or WAV bytes, chosen by their signature; `name` is used in messages.
  static std::shared_ptr<const AudioClip> decode(std::string_view bytes, std::string_view name);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  /// Frames (one sample per channel each).
  std::int64_t frameCount() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
  /// Length in seconds of clip audio.
  double length() const { return static_cast<double>(frameCount()) / sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  /// The mono mix of frame `frame` (the mean of its channels).
  float monoAt(std::int64_t frame) const;

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<float> samples_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
