// OGG Vorbis output through Debian's libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/compose/dsp.h"

namespace compose {

/// Encodes 44.1 kHz stereo at a Vorbis quality (-0.1 .. 1). The stream's serial number is
/// `serial`, so the same audio gives the same bytes on every run.
std::vector<uint8_t> encodeVorbis(const Stereo& audio, float quality, uint32_t serial,
                                  const std::string& title);

/// Writes bytes to `path` through a temporary file, so an interrupted build leaves no
/// half-written asset. Throws naming the path on failure.
void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace compose
