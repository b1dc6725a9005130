// Songs that take their beats from the analysis: the analyser must find every beat the chart
// counts on (beat 0 to the finish) at the time the score put it, within 30 ms, with the same
// index, on the rendered audio the game plays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/audio_clip.h"
#include "engine/rhythm/analysis.h"
#include "game/songs/songs_json.h"

namespace chart_check {
namespace {

constexpr double TOLERANCE_SECONDS = 0.03;

std::filesystem::path songsDir() {
  const char* root = std::getenv("FLICKBEAT_ASSET_ROOT");
  return std::filesystem::path(root ? root : "") / "Songs";
}

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares the analysed beats of one song with the beats its chart expects; one failure line
// per beat that is missing or off.
void checkAnalysedBeats(const game::SongData& song) {
  const auto path = songsDir() / (song.fileName + ".ogg");
  const engine::ClipPtr clip = engine::AudioClip::decode(readText(path), path.string());
  ASSERT_NE(clip, nullptr) << song.id << ": no audio at " << path;
  const auto result = engine::rhythm::analyzeClip(clip);
  const double bpm = song.customBeatTrackBPM > 0 ? song.customBeatTrackBPM : 100;
  ASSERT_GT(static_cast<int>(result.beats.size()), song.endOfSongBeatNumber)
      << song.id << ": " << result.beats.size() << " beats analysed, tempo " << result.tempo();
  int off = 0;
  for (int i = 0; i <= song.endOfSongBeatNumber; ++i) {
    const engine::rhythm::Beat& beat = result.beats[i];
    const double expected = song.customBeatTrackStartTime + i * 60 / bpm;
    EXPECT_EQ(beat.index, i) << song.id;
    if (std::abs(beat.timestamp - expected) > TOLERANCE_SECONDS && ++off <= 5) {
      ADD_FAILURE() << song.id << ": beat " << i << " analysed at " << beat.timestamp
                    << " s, the chart expects " << expected << " s";
    }
  }
  EXPECT_EQ(off, 0) << song.id << ": " << off << " beats off by more than 30 ms";
}

TEST(tools_chart_check_analysed, TheAnalyserFindsTheChartsBeats) {
  const auto config = game::mapSongsConfig(readText(songsDir() / "SongsConfig.json"));
  ASSERT_TRUE(config.ok()) << config.error;
  int analysed = 0;
  for (const auto& tier : config.value->songTiers) {
    for (const std::string& id : tier.songIds) {
      const auto song = game::mapSongData(readText(songsDir() / (id + ".json")));
      ASSERT_TRUE(song.ok()) << id << ": " << song.error;
      if (song.value->usesCustomBeatTrack)
        continue;
      SCOPED_TRACE(id);
      checkAnalysedBeats(*song.value);
      ++analysed;
    }
  }
  EXPECT_GE(analysed, 2);
}

}  // namespace
}  // namespace chart_check
