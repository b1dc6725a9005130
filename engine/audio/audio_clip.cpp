/*
 * Finds a clip's bytes, picks a decoder from their first four and keeps the result as interleaved
 * floats. load() passes what it read to decode(); when either fails it logs one line and returns
 * null, so callers must test the pointer.
 */
#include "engine/audio/audio_clip.h"

#include <cassert>

#include "engine/audio/decoders.h"
#include "engine/core/log.h"
#include "engine/storage/assets.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {
  assert(sampleRate_ > 0 && (channels_ == 1 || channels_ == 2));
}

// There is no bounds check: frame must lie in [0, frameCount()). In stereo, frame 3 starts at
// sample 6, so the result is the mean of samples 6 and 7.
float AudioClip::monoAt(std::int64_t frame) const {
  const auto i = static_cast<std::size_t>(frame * channels_);
  return channels_ == 1 ? samples_[i] : 0.5f * (samples_[i] + samples_[i + 1]);
}

std::shared_ptr<const AudioClip> AudioClip::load(std::string_view path) {
  for (std::string_view extension : {".ogg", ".wav"}) {
    // The first extension that yields bytes decides: an .ogg that fails to decode returns null
    // without the .wav being tried.
    if (auto bytes = assets().readBytes(path, extension))
      return decode(*bytes, std::string(path) + std::string(extension));
  }
  logError("Audio: no clip at \"" + std::string(path) + "\" (.ogg or .wav) -> nothing plays");
  return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::decode(std::string_view bytes, std::string_view name) {
  std::string error;
  std::shared_ptr<const AudioClip> clip;
  if (bytes.substr(0, 4) == "OggS")
    clip = detail::decodeOgg(bytes, name, error);
  else if (bytes.substr(0, 4) == "RIFF")
    clip = detail::decodeWav(bytes, name, error);
  else
    error = "neither OGG nor WAV";
  if (!clip)
    logError("Audio: cannot decode \"" + std::string(name) + "\": " + error + " -> nothing plays");
  return clip;
}

}  // namespace engine
