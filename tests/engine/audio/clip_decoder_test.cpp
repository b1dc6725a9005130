// ClipDecoder: a clip decoded in slices equals the whole decode, progress rises to 1 across
// the slices, and broken or missing files end at once with no clip and one logged line.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_decoder.h"
#include "engine/core/log.h"
#include "tests/engine/audio/ogg_encoder.h"
#include "tests/engine/rhythm/test_signals.h"

namespace engine {
namespace {

using namespace engine::testsignals;

TEST(ClipDecoderTest, SlicedOggEqualsTheWholeDecodeAndReportsProgress) {
  const std::string bytes = oggBytes(sine(330, 0.5, 3.0, 44100), 44100);
  const ClipPtr whole = AudioClip::decode(bytes, "song.ogg");
  ASSERT_NE(whole, nullptr);
  ClipDecoder decoder(bytes, "song.ogg");
  int steps = 0;
  double lastProgress = 0;
  // 3 s at 44.1 kHz are 132300 frames: 16 full slices and one of 4300. The step that finishes
  // returns true and ends the loop, so it is not counted in steps.
  while (!decoder.step(8000)) {
    ++steps;
    EXPECT_GE(decoder.progress(), lastProgress);
    lastProgress = decoder.progress();
    // Ends the test if a decoder never reports that it is done, instead of looping forever.
    ASSERT_LT(steps, 1000);
  }
  EXPECT_GE(steps, 15);  // 3 s at 44.1 kHz is about 17 slices of 8000 frames
  EXPECT_DOUBLE_EQ(decoder.progress(), 1.0);
  ASSERT_NE(decoder.result(), nullptr);
  EXPECT_EQ(decoder.result()->sampleRate(), 44100);
  // Exact equality, with no tolerance: where the slices are cut must not change a single sample.
  EXPECT_EQ(decoder.result()->samples(), whole->samples());
  EXPECT_TRUE(decoder.step());  // done stays done
}

TEST(ClipDecoderTest, WavDecodesInItsFirstStep) {
  const std::vector<float> tone = sine(440, 0.5, 0.5, 22050);
  ClipDecoder decoder(wavBytes(tone, 22050, 1), "tone.wav");
  // Constructing the decoder does not finish a WAV; the first step does, whatever its length.
  EXPECT_FALSE(decoder.done());
  EXPECT_TRUE(decoder.step());
  ASSERT_NE(decoder.result(), nullptr);
  EXPECT_EQ(decoder.result()->frameCount(), static_cast<std::int64_t>(tone.size()));
}

TEST(ClipDecoderTest, BrokenOrMissingClipsEndWithoutAClipAndOneLine) {
  const std::string ogg = oggBytes(sine(330, 0.5, 1.0, 44100), 44100);
  std::string damaged = ogg;
  // XOR with a non-zero value changes each of the 400 bytes, so the damage is certain. The file
  // keeps its size and its intact start, unlike the cut one.
  for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 400; ++i)
    damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{"cut.ogg", ogg.substr(0, ogg.size() / 2)},
                        {"damaged.ogg", damaged},
                        {"text.ogg", "OggS but nothing else"},
                        {"notes.txt", "plain words"}};
  for (const Case& c : cases) {
    LogCapture log;
    ClipDecoder decoder(c.bytes, c.name);
    int steps = 0;
    while (!decoder.step(4096))
      ASSERT_LT(++steps, 1000) << c.name;
    // The failure may show in the first step or a later one; either way step() must end with true,
    // and frames decoded before it must not come out as a clip.
    EXPECT_EQ(decoder.result(), nullptr) << c.name;
    EXPECT_EQ(log.count(c.name), 1) << c.name;
  }
  LogCapture log;
  // load() hands back a decoder that is already done when the file is missing, so no step is
  // needed before reading the result.
  ClipDecoder missing = ClipDecoder::load("Songs/NoSuchSong");
  EXPECT_TRUE(missing.done());
  EXPECT_EQ(missing.result(), nullptr);
  EXPECT_TRUE(log.contains("Songs/NoSuchSong"));
}

}  // namespace
}  // namespace engine
