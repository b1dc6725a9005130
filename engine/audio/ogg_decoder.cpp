// OGG Vorbis through stb_vorbis (its implementation is in stb_vorbis_impl.c).
#define STB_VORBIS_HEADER_ONLY 1
#define STB_VORBIS_NO_STDIO 1
#include <stb_vorbis.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/audio/decoders.h"
#include "engine/audio/ogg_headers.h"

namespace engine::detail {
namespace {

// stb_vorbis works inside this arena and never calls malloc: a hostile header can ask for what
// it likes, the answer is a clean "out of memory" and nothing outside the arena is touched.
// About 200 KB of codebooks for a typical encoder's setup, 64 KB of buffers per channel.
constexpr std::size_t ARENA_BYTES = 1 << 20;
constexpr std::size_t ARENA_BYTES_PER_CHANNEL = 64 << 10;
// Vorbis needs some bytes for every packet: even digital silence costs about a byte for every
// 600 frames. A file that declares far more audio than that is lying about its length, and a
// stream that decodes past its declared length is damaged; both bound the memory and the work
// a small hostile file can demand.
constexpr std::uint64_t MAX_FRAMES_PER_BYTE = 1024;
// The last packet may end a little past the declared length before stb_vorbis trims it.
constexpr std::uint64_t DECLARED_SLACK_FRAMES = 8192;
// Real files need far fewer: the memory reserved up front is kept to what is plausible.
constexpr std::uint64_t RESERVE_FRAMES_PER_BYTE = 64;

}  // namespace

bool OggStream::open(std::string_view bytes, std::string& error) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "OGG file too large";
    return false;
  }
  VorbisHeaders headers;
  if (!checkVorbisHeaders(bytes, headers, error))
    return false;
  arena_.resize(ARENA_BYTES + ARENA_BYTES_PER_CHANNEL * headers.channels + 2 * headers.packetBytes);
  const stb_vorbis_alloc alloc{arena_.data(), static_cast<int>(arena_.size())};
  int code = 0;
  vorbis_ = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<int>(bytes.size()), &code, &alloc);
  if (!vorbis_) {
    error = "not a readable OGG Vorbis stream (stb_vorbis error " + std::to_string(code) + ")";
    return false;
  }
  channels_ = headers.channels >= 2 ? 2 : 1;
  sampleRate_ = headers.sampleRate;
  // The declared length lets us catch a file cut short: stb_vorbis stops quietly at the cut.
  declared_ = stb_vorbis_stream_length_in_samples(vorbis_);
  if (declared_ > static_cast<std::uint64_t>(MAX_CLIP_SECONDS) * sampleRate_) {
    error = "declares " + std::to_string(declared_ / sampleRate_ / 60) +
            " minutes (a clip is at most 15)";
    return false;
  }
  if (declared_ > bytes.size() * MAX_FRAMES_PER_BYTE) {
    error = "declares " + std::to_string(declared_) + " frames, more than its " +
            std::to_string(bytes.size()) + " bytes can hold";
    return false;
  }
  maxFrames_ = declared_ + DECLARED_SLACK_FRAMES;
  const std::uint64_t plausible =
      std::min<std::uint64_t>(declared_, bytes.size() * RESERVE_FRAMES_PER_BYTE);
  samples_.reserve(static_cast<std::size_t>(plausible) * channels_);
  return true;
}

OggStream::~OggStream() {
  if (vorbis_)
    stb_vorbis_close(vorbis_);
}

bool OggStream::decode(int frames) {
  float buffer[4096];
  const int chunk = 4096 / channels_;
  for (int done = 0; done < frames;) {
    const int got = stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, buffer, chunk);
    if (got <= 0)
      return false;
    if (samples_.size() / channels_ + got > maxFrames_) {
      tooLong_ = true;
      return false;
    }
    for (int i = 0; i < got * channels_; ++i)
      samples_.push_back(clampSample(buffer[i]));
    done += got;
  }
  return true;
}

double OggStream::progress() const {
  if (declared_ == 0)
    return 0;
  const double frames = static_cast<double>(samples_.size() / static_cast<std::size_t>(channels_));
  return std::min(1.0, frames / declared_);
}

std::shared_ptr<const AudioClip> OggStream::finish(std::string_view name, std::string& error) {
  const int lastError = stb_vorbis_get_error(vorbis_);
  const std::size_t frames = samples_.size() / channels_;
  if (tooLong_) {
    error = "decodes past its declared length of " + std::to_string(declared_) + " frames";
    return nullptr;
  }
  if (frames == 0 || declared_ == 0 || frames + 1 < declared_ ||
      (lastError != VORBIS__no_error && lastError != VORBIS_need_more_data)) {
    error = "truncated or damaged OGG Vorbis stream (" + std::to_string(frames) + " of " +
            std::to_string(declared_) + " frames decoded)";
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::string(name), sampleRate_, channels_,
                                     std::move(samples_));
}

std::shared_ptr<const AudioClip> decodeOgg(std::string_view bytes, std::string_view name,
                                           std::string& error) {
  OggStream stream;
  if (!stream.open(bytes, error))
    return nullptr;
  while (stream.decode(1 << 20)) {
  }
  return stream.finish(name, error);
}

}  // namespace engine::detail
