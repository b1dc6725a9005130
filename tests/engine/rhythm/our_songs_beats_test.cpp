// The tracker on our own songs, as the game plays them: every song with a fixed beat track must
// have its score's beats found, F ≥ 0.95 at ±70 ms, each song on its own — a song the tracker
// reads at twice its tempo, or on its off-beats, is a song whose lights miss the music.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/rhythm/analysis.h"
#include "tests/engine/rhythm/beat_references.h"
#include "tests/engine/rhythm/beat_scoring.h"

namespace engine::rhythm {
namespace {

constexpr double MIN_F = 0.95;
// The songs with a fixed beat track; fewer means the asset tree is not the one built.
constexpr std::size_t SONGS = 16;

ClipPtr readClip(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return AudioClip::decode(bytes.str(), path.string());
}

TEST(OurSongsBeats, EverySongsBeatsAreFound) {
  const char* root = std::getenv("FLICKBEAT_ASSET_ROOT");
  ASSERT_NE(root, nullptr) << "FLICKBEAT_ASSET_ROOT is not set";
  const auto songs = beatscore::songReferences(root);
  ASSERT_EQ(songs.size(), SONGS) << "songs with a fixed beat track in " << root;
  for (const beatscore::ReferencePiece& song : songs) {
    const ClipPtr clip = readClip(song.audio);
    ASSERT_NE(clip, nullptr) << song.id << ": no audio at " << song.audio;
    std::vector<double> found;
    for (const Beat& b : analyzeClip(clip).beats)
      found.push_back(b.timestamp);
    EXPECT_GE(beatscore::fMeasure(song.beats, found), MIN_F)
        << song.id << ": tempo level x" << beatscore::tempoRatio(song.beats, found) << ", phase "
        << beatscore::meanPhase(song.beats, found);
  }
}

}  // namespace
}  // namespace engine::rhythm
