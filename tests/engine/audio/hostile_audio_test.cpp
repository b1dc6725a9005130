// Hostile audio: files made to break a decoder (damaged headers, out-of-range fields, lying
// lengths, float samples far past full scale) are refused with one logged line or made safe,
// whole and sliced alike; the mixer never sends more than full scale to the device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_decoder.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Reads a fixture file whole, in binary mode so that no byte is translated. A file that cannot be
// opened gives an empty string.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(AUDIO_FIXTURE_DIR) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The checksum of an OGG page: highest bit first, starting from 0, with no final inversion. The
// single byte 0x01 moves up to the top bit in seven shifts, and the eighth gives 0x04c11db7. The
// page's own checksum field must be zero while this runs.
std::uint32_t oggCrc(const std::string& page) {
  std::uint32_t crc = 0;
  for (unsigned char c : page) {
    crc ^= static_cast<std::uint32_t>(c) << 24;
    for (int i = 0; i < 8; ++i)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

// Offsets of every page in a well-formed OGG file.
std::vector<std::size_t> pageStarts(const std::string& ogg) {
  std::vector<std::size_t> starts;
  // A page header is 27 bytes, its last one the number of segments; that many length bytes follow,
  // and their sum is the body's size. One segment of 30 bytes makes a page of 27 + 1 + 30 = 58
  // bytes.
  for (std::size_t at = 0; at + 27 <= ogg.size();) {
    starts.push_back(at);
    const auto segments = static_cast<unsigned char>(ogg[at + 26]);
    std::size_t body = 0;
    for (int i = 0; i < segments; ++i)
      body += static_cast<unsigned char>(ogg[at + 27 + i]);
    at += 27 + segments + body;
  }
  return starts;
}

// Sets the granule position of the last page (the declared length) and recomputes its CRC, so
// the file is valid but lies about its length.
std::string withLastGranule(std::string ogg, std::uint64_t granule) {
  // Needs at least one page, as back() on an empty vector is undefined.
  const std::size_t at = pageStarts(ogg).back();
  // The field is eight bytes, lowest first: 32000 is 0x7D00 and is written as 00 7D and six zeros.
  for (int i = 0; i < 8; ++i)
    ogg[at + 6 + i] = static_cast<char>((granule >> (8 * i)) & 0xFF);
  // Must come before oggCrc(), because the checksum is defined over the page with this field zero.
  std::memset(&ogg[at + 22], 0, 4);
  const std::uint32_t crc = oggCrc(ogg.substr(at));
  for (int i = 0; i < 4; ++i)
    ogg[at + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  return ogg;
}

// The identification header sits in the first page after 28 bytes of page header.
std::string withIdentificationByte(std::string ogg, std::size_t offset, unsigned char value) {
  // 28 is the 27-byte page header plus the single segment length. Within the packet, byte 11 is
  // the channel count and bytes 12 to 15 are the sample rate, lowest byte first.
  ogg.replace(28 + offset, 1, 1, static_cast<char>(value));
  return ogg;
}

// Builds a mono WAV of 32-bit floats (format 3). The RIFF size stays the text "0000", and the data
// size is the real one. For the largest rate, the byte rate sampleRate * 4 wraps around in 32
// bits.
std::string floatWav(const std::vector<float>& samples, std::uint32_t sampleRate) {
  std::string b = "RIFF0000WAVEfmt ";
  auto put = [&b](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put(16, 4), put(3, 2), put(1, 2), put(sampleRate, 4), put(sampleRate * 4, 4), put(4, 2);
  put(32, 2);
  b += "data";
  put(static_cast<std::uint32_t>(samples.size() * 4), 4);
  for (float s : samples) {
    std::uint32_t u;
    // Copies the bits as they are, so NaN and the infinities reach the file unchanged.
    std::memcpy(&u, &s, 4);
    put(u, 4);
  }
  return b;
}

// One file that must be refused, with the words its log line must contain, so a refusal for
// another cause fails the test.
struct Hostile {
  const char* name;
  std::string bytes;
  const char* reason;  // part of the logged line
};

// tone_2s_8k.ogg: 16,000 frames of a tone at 8 kHz in 4,108 bytes.
std::vector<Hostile> hostileFiles() {
  const std::string ogg = fixture("tone_2s_8k.ogg");
  // At 8 kHz, 6,000,000 frames are 750 s, or 12.5 minutes, far more than 4,108 bytes can hold.
  // 32000 and 1000 lie on either side of the true 16000. The bytes 0xA0 and 0x0F make the rate
  // 0x0FA0 = 4000.
  return {
      {"comment_header_heap.ogg", fixture("comment_header_heap.ogg"), "comment header"},
      {"sample_rate_max.ogg", fixture("sample_rate_max.ogg"), "sample rate 4294967295"},
      {"granule-max.ogg", withLastGranule(ogg, 0xFFFFFFFEu), "minutes"},
      {"granule-12-minutes.ogg", withLastGranule(ogg, 6'000'000), "bytes can hold"},
      {"granule-doubled.ogg", withLastGranule(ogg, 32000), "of 32000 frames decoded"},
      {"granule-short.ogg", withLastGranule(ogg, 1000), "past its declared length of 1000"},
      {"nine-channels.ogg", withIdentificationByte(ogg, 11, 9), "9 channels"},
      {"rate-4000.ogg", withIdentificationByte(withIdentificationByte(ogg, 12, 0xA0), 13, 0x0F),
       "sample rate 4000"},
      {"rate-max.wav", floatWav({0.5f}, 0xFFFFFFFFu), "sample rate"},
      {"rate-zero.wav", floatWav({0.5f}, 0), "sample rate 0"},
  };
}

// The control for the edited files: it shows that their refusal comes from the edit and not from
// the fixture.
TEST(HostileAudioTest, TheUneditedClipDecodes) {
  const ClipPtr clip = AudioClip::decode(fixture("tone_2s_8k.ogg"), "tone_2s_8k.ogg");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frameCount(), 16000);
}

TEST(HostileAudioTest, WholeDecodeRefusesEachWithOneLineSayingWhy) {
  for (const Hostile& h : hostileFiles()) {
    LogCapture log;
    EXPECT_EQ(AudioClip::decode(h.bytes, h.name), nullptr) << h.name;
    ASSERT_EQ(log.lines().size(), 1u) << h.name;
    EXPECT_TRUE(log.contains(h.name) && log.contains(h.reason)) << log.lines()[0].text;
  }
}

TEST(HostileAudioTest, SlicedDecodeRefusesEachWithOneLine) {
  for (const Hostile& h : hostileFiles()) {
    LogCapture log;
    ClipDecoder decoder(h.bytes, h.name);
    // The bound turns a decoder that never finishes into a failure instead of a hang.
    for (int steps = 0; !decoder.step(4096); ++steps)
      ASSERT_LT(steps, 10000) << h.name;
    EXPECT_EQ(decoder.result(), nullptr) << h.name;
    ASSERT_EQ(log.lines().size(), 1u) << h.name;
    EXPECT_TRUE(log.contains(h.reason)) << log.lines()[0].text;
  }
}

TEST(HostileAudioTest, FloatSamplesBecomeFiniteAndFullScaleAtMost) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> in = {0.5f, 1e30f, -1e30f, nan, inf, -inf, -0.25f};
  // Finite values past full scale are clamped to 1 or -1, while NaN and both infinities become
  // silence. The comparison below is exact, and a NaN left in the clip would fail it, as NaN
  // equals nothing.
  const std::vector<float> expected = {0.5f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f, -0.25f};
  const ClipPtr clip = AudioClip::decode(floatWav(in, 48000), "loud.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), expected);
}

TEST(HostileAudioTest, MixerOutputStaysWithinFullScale) {
  Mixer mixer(8000);
  const auto loud = std::make_shared<AudioClip>("loud", 8000, 1, std::vector<float>(64, 0.9f));
  // Three voices at 0.9 add up to 2.7, which the mixer must limit to 1. The clip's 64 frames at
  // the mixer's own rate outlast the 32 rendered, so no voice ends early.
  for (int i = 0; i < 3; ++i) {
    const int voice = mixer.addVoice();
    mixer.setClip(voice, loud);
    mixer.play(voice);
  }
  std::vector<float> out(2 * 32);
  mixer.render(out.data(), 32);
  for (float s : out)
    EXPECT_EQ(s, 1.0f);
}

TEST(HostileAudioTest, ALoopingClipShorterThanOneOutputStepStaysInsideIt) {
  Mixer mixer(8000);
  // One output step covers 192000 / 8000 = 24 clip frames, but the clip has only 2. The position
  // passes the end 12 times over in a step, so taking off one clip length would not bring it back
  // inside.
  const auto tiny = std::make_shared<AudioClip>("tiny", 192000, 1, std::vector<float>(2, 0.5f));
  const int voice = mixer.addVoice();
  mixer.setClip(voice, tiny);
  mixer.setLoop(voice, true);
  mixer.play(voice);
  std::vector<float> out(2 * 64);
  mixer.render(out.data(), 64);
  // The loop must leave the position before the clip's end, and the constant clip shows any read
  // outside it as a value other than 0.5.
  EXPECT_LT(mixer.time(voice), tiny->length());
  for (float s : out)
    EXPECT_EQ(s, 0.5f);
}

}  // namespace
}  // namespace engine
