// OGG Vorbis through stb_vorbis (its implementation is in stb_vorbis_impl.c).
#define STB_VORBIS_HEADER_ONLY 1
#define STB_VORBIS_NO_STDIO 1
#include <stb_vorbis.h>

#include <algorithm>
#include <climits>

#include "engine/audio/decoders.h"

namespace engine::detail {
namespace {

// Walks the Ogg page chain: a file cut short ends inside a page or without the page that marks
// the end of the stream, which stb_vorbis alone would play as a shorter song.
bool pagesComplete(std::string_view b) {
  constexpr unsigned char END_OF_STREAM = 0x04;
  std::size_t at = 0;
  bool ended = false;
  while (at < b.size()) {
    if (b.size() - at < 27 || b.substr(at, 4) != "OggS")
      return false;
    const auto flags = static_cast<unsigned char>(b[at + 5]);
    const auto segments = static_cast<unsigned char>(b[at + 26]);
    if (b.size() - at < 27u + segments)
      return false;
    std::size_t body = 0;
    for (int i = 0; i < segments; ++i)
      body += static_cast<unsigned char>(b[at + 27 + i]);
    at += 27u + segments + body;
    if (at > b.size())
      return false;
    ended = (flags & END_OF_STREAM) != 0;
  }
  return ended;
}

}  // namespace

bool OggStream::open(std::string_view bytes, std::string& error) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "OGG file too large";
    return false;
  }
  if (!pagesComplete(bytes)) {
    error = "truncated OGG stream (it ends inside a page or before its last page)";
    return false;
  }
  int code = 0;
  vorbis_ = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<int>(bytes.size()), &code, nullptr);
  if (!vorbis_) {
    error = "not a readable OGG Vorbis stream (stb_vorbis error " + std::to_string(code) + ")";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
  channels_ = info.channels >= 2 ? 2 : 1;
  sampleRate_ = static_cast<int>(info.sample_rate);
  // The declared length lets us catch a file cut short: stb_vorbis stops quietly at the cut.
  declared_ = stb_vorbis_stream_length_in_samples(vorbis_);
  samples_.reserve(static_cast<std::size_t>(declared_) * channels_);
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
    samples_.insert(samples_.end(), buffer, buffer + got * channels_);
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
