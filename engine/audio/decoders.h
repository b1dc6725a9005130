// The decoders behind AudioClip::decode and ClipDecoder. Each returns no clip and sets `error`
// to a short reason when the bytes are not what it reads.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

struct stb_vorbis;

namespace engine::detail {

/// What a decoder accepts; anything else is refused with a message.
constexpr int MIN_SAMPLE_RATE = 8000;
constexpr int MAX_SAMPLE_RATE = 192000;
constexpr int MAX_CHANNELS = 8;
/// The longest clip the game takes, in seconds (15 minutes).
constexpr int MAX_CLIP_SECONDS = 15 * 60;

/// A decoded sample made safe to play: not-a-number and infinities become silence, the rest is
/// held to full scale.
inline float clampSample(float v) {
  return std::isfinite(v) ? std::fmax(-1.0f, std::fmin(1.0f, v)) : 0.0f;
}

std::shared_ptr<const AudioClip> decodeWav(std::string_view bytes, std::string_view name,
                                           std::string& error);
std::shared_ptr<const AudioClip> decodeOgg(std::string_view bytes, std::string_view name,
                                           std::string& error);

/// OGG Vorbis decoded a slice at a time. `bytes` must outlive the stream.
class OggStream {
 public:
  OggStream() = default;
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;
  ~OggStream();

  /// False (with `error`) when the bytes are cut short or not Vorbis.
  bool open(std::string_view bytes, std::string& error);
  /// Decodes up to about `frames` more frames; false once the stream has ended.
  bool decode(int frames);
  /// Frames decoded over frames declared (0 to 1).
  double progress() const;
  /// The clip once decode() has returned false; none (with `error`) for a damaged stream.
  std::shared_ptr<const AudioClip> finish(std::string_view name, std::string& error);

 private:
  ::stb_vorbis* vorbis_ = nullptr;
  int channels_ = 0;
  int sampleRate_ = 0;
  unsigned declared_ = 0;
  std::uint64_t maxFrames_ = 0;
  bool tooLong_ = false;
  std::vector<char> arena_;  // stb_vorbis's only memory; it points into it
  std::vector<float> samples_;
};

}  // namespace engine::detail
