// AudioClip decoding: WAV and OGG that decode to the right length and samples, and files that
// are missing, truncated or not audio, which give no clip and one logged line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/storage/assets.h"
#include "tests/engine/audio/ogg_encoder.h"
#include "tests/engine/rhythm/test_signals.h"

namespace engine {
namespace {

using namespace engine::testsignals;

TEST(ClipDecodeTest, WavDecodesToItsSamplesAndLength) {
  const std::vector<float> tone = sine(440, 0.5, 1.5, 22050);
  const ClipPtr clip = AudioClip::decode(wavBytes(tone, 22050, 1), "tone.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_DOUBLE_EQ(clip->length(), 1.5);
  // The clip has 1.5 * 22050 = 33075 samples; steps of 997 check 34 of them from start to end. The
  // tolerance is one step of a signed 16-bit sample.
  for (std::size_t i = 0; i < tone.size(); i += 997)
    EXPECT_NEAR(clip->samples()[i], tone[i], 1.0 / 32767);
}

TEST(ClipDecodeTest, StereoWavKeepsBothChannels) {
  std::vector<float> interleaved;
  // The samples alternate left and right, so 2000 floats make 1000 frames. A decoder that counted
  // samples as frames would report 2000.
  for (int i = 0; i < 1000; ++i) {
    interleaved.push_back(0.25f);
    interleaved.push_back(-0.5f);
  }
  const ClipPtr clip = AudioClip::decode(wavBytes(interleaved, 48000, 2), "stereo.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frameCount(), 1000);
  // Mono is the mean of the two channels: (0.25 - 0.5) / 2 = -0.125.
  EXPECT_NEAR(clip->monoAt(10), -0.125f, 1e-4);
}

TEST(ClipDecodeTest, OggDecodesToTheLengthItWasEncodedWith) {
  const std::vector<float> tone = sine(330, 0.5, 2.0, 44100);
  const ClipPtr clip = AudioClip::decode(oggBytes(tone, 44100), "tone.ogg");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->sampleRate(), 44100);
  // The tolerance of 0.001 s allows about 44 frames of difference at 44.1 kHz.
  EXPECT_NEAR(clip->length(), 2.0, 0.001);
  // The largest error counts, not the mean, so one bad stretch fails the test. The window leaves
  // out the first 0.1 s and the last 8200 of the 88200 frames.
  double error = 0;
  for (std::size_t i = 4410; i < 80000; ++i)
    error = std::max(error, std::abs(double(clip->samples()[i]) - tone[i]));
  EXPECT_LT(error, 0.05);  // lossy, but the same tone
}

TEST(ClipDecodeTest, BrokenFilesGiveNoClipAndOneLoggedLine) {
  const std::string wav = wavBytes(sine(440, 0.5, 1, 8000), 8000, 1);
  const std::string ogg = oggBytes(sine(440, 0.5, 1, 44100), 44100);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The cut files start with real headers, so the decoder must notice that data is lacking; the
  // others fail on their content. The empty case covers input with no bytes at all.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"text.ogg", "this is not audio at all"},
      {"truncated.wav", wav.substr(0, wav.size() / 2)},
      {"header-only.wav", wav.substr(0, 20)},
      {"truncated.ogg", ogg.substr(0, ogg.size() / 2)},
      {"ogg-header-only.ogg", ogg.substr(0, 60)},
      {"garbage-after-signature.ogg", "OggS" + std::string(500, '\x7f')},
  };
  for (const Case& c : cases) {
    // A new capture for each case starts with no lines, so the count below belongs to this file
    // alone.
    LogCapture log;
    EXPECT_EQ(AudioClip::decode(c.bytes, c.name), nullptr) << c.name;
    // ASSERT stops the test here when the count is wrong, since the next checks read lines()[0].
    ASSERT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_EQ(log.lines()[0].level, LogLevel::ERROR);
    EXPECT_TRUE(log.contains(c.name)) << log.lines()[0].text;
  }
}

TEST(ClipDecodeTest, LoadFindsOggOrWavUnderTheAssetRootAndLogsAMissingOne) {
  const auto root = std::filesystem::temp_directory_path() / "flickbeat_audio_clip_test";
  std::filesystem::create_directories(root / "Songs");
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // load() reads it.
  std::ofstream(root / "Songs" / "beep.wav", std::ios::binary)
      << wavBytes(sine(440, 0.5, 0.5, 8000), 8000, 1);
  setAssetRoot(root);
  EXPECT_NE(AudioClip::load("Songs/beep"), nullptr);
  LogCapture log;
  EXPECT_EQ(AudioClip::load("Songs/missing"), nullptr);
  EXPECT_TRUE(log.contains("Songs/missing"));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
