// The rendered songs, decoded as the game plays them: every mix sits at -14 LUFS under -1 dBTP
// and stays within 5 LU of that through the small-speaker high-pass, in a file of at most 1 MB
// a minute (a phone downloads each song it plays).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/audio_clip.h"
#include "game/songs/songs_json.h"
#include "tools/compose/dsp.h"

namespace compose {
namespace {

constexpr double TARGET_LUFS = -14.0;
constexpr double LOUDNESS_TOLERANCE = 1.0;
constexpr double MOST_SPEAKER_LOSS = 5.0;   // LU
constexpr double HIGHEST_TRUE_PEAK = -1.0;  // dBTP
constexpr double MOST_BYTES_A_MINUTE = 1e6;

// With the variable unset this is the relative path "Songs", looked up from the working directory.
std::filesystem::path songsDir() {
  const char* root = std::getenv("FLICKBEAT_ASSET_ROOT");
  return std::filesystem::path(root ? root : "") / "Songs";
}

// Binary mode keeps the bytes of an .ogg file as they are. A file that cannot be opened gives an
// empty string, so the failure shows up in the caller's parse or decode.
std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns audio with no frames when the file does not decode or is not stereo; the test asserts on
// the frame count before it measures anything.
Stereo decodeSong(const std::string& fileName) {
  const auto path = songsDir() / (fileName + ".ogg");
  const engine::ClipPtr clip = engine::AudioClip::decode(readText(path), path.string());
  Stereo out;
  if (!clip || clip->channels() != 2)
    return out;
  out.resize(static_cast<std::size_t>(clip->frameCount()));
  for (std::size_t i = 0; i < out.frames(); ++i) {
    // The samples are interleaved: frame i has its left value at 2i and its right value at 2i + 1.
    out.left[i] = clip->samples()[2 * i];
    out.right[i] = clip->samples()[2 * i + 1];
  }
  return out;
}

TEST(tools_compose_shipped_mix, EverySongCarriesThroughASmallSpeaker) {
  const auto config = game::mapSongsConfig(readText(songsDir() / "SongsConfig.json"));
  ASSERT_TRUE(config.ok()) << config.error;
  int measured = 0;
  for (const auto& tier : config.value->songTiers) {
    for (const std::string& id : tier.songIds) {
      // The id leads to the song's JSON, and the JSON's `fileName` leads to the audio, so the two
      // names need not match.
      const auto song = game::mapSongData(readText(songsDir() / (id + ".json")));
      ASSERT_TRUE(song.ok()) << id << ": " << song.error;
      const Stereo audio = decodeSong(song.value->fileName);
      ASSERT_GT(audio.frames(), 0u) << id << ": no stereo audio";
      const double full = integratedLoudness(audio);
      const double speaker = speakerLoudness(audio);
      // The floor of 1e-9 keeps log10 away from zero; silence reads -180 dB instead of minus
      // infinity.
      const double peak = 20.0 * std::log10(std::max(truePeakEstimate(audio), 1e-9));
      EXPECT_NEAR(full, TARGET_LUFS, LOUDNESS_TOLERANCE) << id;
      // Only the loss is limited: a mix that reads louder through the high-pass gives a negative
      // difference and passes.
      EXPECT_LE(full - speaker, MOST_SPEAKER_LOSS)
          << id << ": " << full << " LUFS full band, " << speaker << " through the high-pass";
      EXPECT_LE(peak, HIGHEST_TRUE_PEAK) << id;
      const auto bytes = std::filesystem::file_size(songsDir() / (song.value->fileName + ".ogg"));
      // Frames over the sample rate give seconds, then minutes, so a song of three minutes may
      // take up to 3 MB.
      const double minutes = static_cast<double>(audio.frames()) / SAMPLE_RATE / 60.0;
      EXPECT_LE(static_cast<double>(bytes) / minutes, MOST_BYTES_A_MINUTE) << id;
      ++measured;
    }
  }
  // The loops pass without checking anything on an empty catalogue, so a least number of songs is
  // required.
  EXPECT_GE(measured, 13);
}

}  // namespace
}  // namespace compose
