// RIFF WAVE: integer PCM (8, 16, 24, 32 bit) and 32-bit float, mono or stereo.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "engine/audio/decoders.h"

namespace engine::detail {
namespace {

// Assembles little-endian bytes, so 10 00 00 00 reads as 16 on any host and at any alignment. The
// caller must have checked that four bytes remain at that offset. The top byte is widened to
// unsigned before its shift because 0x80 << 24 does not fit a signed int.
std::uint32_t readU32(std::string_view b, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t readU16(std::string_view b, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

struct Format {
  // Zero marks that no usable format has been read yet; decodeWav refuses sample data while it
  // holds.
  int tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
};

constexpr int FORMAT_PCM = 1;
constexpr int FORMAT_FLOAT = 3;
constexpr int FORMAT_EXTENSIBLE = 0xFFFE;

float sampleAt(const unsigned char* p, const Format& f) {
  switch (f.bits) {
    case 8:
      // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives 127/128.
      return (p[0] - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(p[0] | (p[1] << 8)) / 32768.0f;
    case 24: {
      // The three bytes fill the top of the word so that the file's sign bit becomes the int's. FF
      // FF FF makes -256, and the exact division by 256 then gives -1.
      const std::int32_t v = (p[0] << 8) | (p[1] << 16) | (static_cast<std::int32_t>(p[2]) << 24);
      return static_cast<float>(v / 256) / 8388608.0f;
    }
    default: {
      std::uint32_t u =
          p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
      if (f.tag == FORMAT_FLOAT) {
        float v;
        std::memcpy(&v, &u, sizeof v);
        return clampSample(v);
      }
      // Divides in double, which holds a 32-bit integer exactly, so rounding happens once, in the
      // cast to float.
      return static_cast<float>(static_cast<std::int32_t>(u) / 2147483648.0);
    }
  }
}

// Writes error only on refusal. Passing guarantees one or two channels of at least 8 bits, which
// keeps frameBytes in decodeWav above zero.
bool formatSupported(const Format& f, std::string& error) {
  const bool integer =
      f.tag == FORMAT_PCM && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool floating = f.tag == FORMAT_FLOAT && f.bits == 32;
  if (!integer && !floating)
    error = "unsupported WAV sample format " + std::to_string(f.tag) + "/" + std::to_string(f.bits);
  else if (f.channels != 1 && f.channels != 2)
    error = "WAV with " + std::to_string(f.channels) + " channels (only mono and stereo)";
  else if (f.sampleRate < MIN_SAMPLE_RATE || f.sampleRate > MAX_SAMPLE_RATE)
    error = "WAV sample rate " + std::to_string(f.sampleRate) + " Hz (8000 to 192000 are played)";
  else
    return true;
  return false;
}

Format readFormat(std::string_view b, std::size_t at, std::uint32_t size) {
  Format f;
  if (size < 16)
    return f;
  f.tag = readU16(b, at);
  f.channels = readU16(b, at + 2);
  f.sampleRate = static_cast<int>(std::min<std::uint32_t>(readU32(b, at + 4), INT_MAX));
  f.bits = readU16(b, at + 14);
  // The extensible header carries the real format in the first two bytes of its sub-format.
  if (f.tag == FORMAT_EXTENSIBLE && size >= 26)
    f.tag = readU16(b, at + 24);
  return f;
}

}  // namespace

std::shared_ptr<const AudioClip> decodeWav(std::string_view b, std::string_view name,
                                           std::string& error) {
  if (b.size() < 12 || b.substr(8, 4) != "WAVE") {
    error = "not a WAVE file";
    return nullptr;
  }
  Format format;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const std::uint32_t size = readU32(b, at + 4);
    const std::size_t body = at + 8;
    // Compared with what is left rather than as body + size, which could wrap where size_t has 32
    // bits. The loop condition ensures body is not past the end.
    if (size > b.size() - body) {
      error = "truncated WAV (chunk \"" + std::string(id) + "\" runs past the end)";
      return nullptr;
    }
    if (id == "fmt ") {
      format = readFormat(b, body, size);
    } else if (id == "data") {
      if (format.tag == 0) {
        error = "WAV data before its format";
        return nullptr;
      }
      if (!formatSupported(format, error))
        return nullptr;
      const std::size_t frameBytes = static_cast<std::size_t>(format.channels) * format.bits / 8;
      // Rounds down, so a trailing partial frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes
      // a frame, give 2 frames.
      const std::size_t frames = size / frameBytes;
      if (frames > static_cast<std::size_t>(MAX_CLIP_SECONDS) * format.sampleRate) {
        error = "WAV longer than 15 minutes";
        return nullptr;
      }
      const std::size_t count = frames * format.channels;
      std::vector<float> samples(count);
      const auto* p = reinterpret_cast<const unsigned char*>(b.data() + body);
      for (std::size_t i = 0; i < count; ++i)
        samples[i] = sampleAt(p + i * (format.bits / 8), format);
      return std::make_shared<AudioClip>(std::string(name), format.sampleRate, format.channels,
                                         std::move(samples));
    }
    // Chunks are padded to an even length: a 5-byte body at 20 puts the next header at 26.
    at = body + size + (size & 1);
  }
  error = "WAV without a data chunk";
  return nullptr;
}

}  // namespace engine::detail
