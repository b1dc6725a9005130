// OGG Vorbis through stb_vorbis (its implementation is in stb_vorbis_impl.c).
#define STB_VORBIS_HEADER_ONLY 1
#define STB_VORBIS_NO_STDIO 1
#include <stb_vorbis.h>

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

std::shared_ptr<const AudioClip> decodeOgg(std::string_view bytes, std::string_view name,
                                           std::string& error) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "OGG file too large";
    return nullptr;
  }
  if (!pagesComplete(bytes)) {
    error = "truncated OGG stream (it ends inside a page or before its last page)";
    return nullptr;
  }
  int code = 0;
  stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()), &code, nullptr);
  if (!v) {
    error = "not a readable OGG Vorbis stream (stb_vorbis error " + std::to_string(code) + ")";
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  const int outChannels = info.channels >= 2 ? 2 : 1;
  // The declared length lets us catch a file cut short: stb_vorbis stops quietly at the cut.
  const unsigned declared = stb_vorbis_stream_length_in_samples(v);
  std::vector<float> samples;
  samples.reserve(static_cast<std::size_t>(declared) * outChannels);
  float buffer[4096];
  for (;;) {
    const int frames = stb_vorbis_get_samples_float_interleaved(v, outChannels, buffer, 4096);
    if (frames <= 0)
      break;
    samples.insert(samples.end(), buffer, buffer + frames * outChannels);
  }
  const int lastError = stb_vorbis_get_error(v);
  stb_vorbis_close(v);
  const std::size_t frames = samples.size() / outChannels;
  if (frames == 0 || declared == 0 || frames + 1 < declared ||
      (lastError != VORBIS__no_error && lastError != VORBIS_need_more_data)) {
    error = "truncated or damaged OGG Vorbis stream (" + std::to_string(frames) + " of " +
            std::to_string(declared) + " frames decoded)";
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::string(name), static_cast<int>(info.sample_rate),
                                     outChannels, std::move(samples));
}

}  // namespace engine::detail
