// The checks an OGG Vorbis file passes before stb_vorbis reads it: the page chain is whole and
// holds one stream, and the three header packets hold only values a decoder can trust (rates,
// channels, lengths inside their packet, codebooks of a bounded size). Private to engine/audio.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::detail {

struct VorbisHeaders {
  int channels = 0;
  int sampleRate = 0;
  /// Bytes of the three header packets together; stb_vorbis keeps the comments in its arena.
  std::size_t packetBytes = 0;
};

/// True when `bytes` is a whole single-stream OGG Vorbis file whose headers are in range; else
/// false with a short reason in `error`.
bool checkVorbisHeaders(std::string_view bytes, VorbisHeaders& headers, std::string& error);

}  // namespace engine::detail
