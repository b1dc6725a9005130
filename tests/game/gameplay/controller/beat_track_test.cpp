// The controller's beat-track helpers: the fixed-tempo track of a song that asks for one, the
// starting tempo read from a track, and the marks on the beats that carry a chart entry.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/rhythm/rhythm_data.h"
#include "game/gameplay/controller/game_view_controller.h"
#include "game/gameplay/motion_control.h"

namespace game {
namespace {

using engine::rhythm::BeatTrack;
using engine::rhythm::RhythmData;

struct CustomTrackCase {
  float start;
  float bpm;
  int beats;
  double expectedGap;  // seconds between beats
  float expectedBpm;   // on every beat, and in the song record afterwards
};

// Runs addCustomBeatTrack directly on a song record and empty rhythm data, with no scene or audio.
class CustomBeatTrackTest : public ::testing::TestWithParam<CustomTrackCase> {};

TEST_P(CustomBeatTrackTest, LaysEveryBeatAtTheSongsTempo) {
  const CustomTrackCase c = GetParam();
  SongData song;
  song.usesCustomBeatTrack = true;
  song.customBeatTrackStartTime = c.start;
  song.customBeatTrackBPM = c.bpm;
  song.customBeatTrackNumberOfBeats = c.beats;
  RhythmData data;
  GameViewController::addCustomBeatTrack(song, data);

  // The call writes the tempo it used back into the song: a song given 0 comes out with 100.
  EXPECT_FLOAT_EQ(song.customBeatTrackBPM, c.expectedBpm);
  const BeatTrack* track = data.beatTrack();
  ASSERT_NE(track, nullptr);
  ASSERT_EQ(track->count(), c.beats);
  for (const engine::rhythm::Beat& beat : track->all()) {
    // Each time is derived from the index: beat 199 of the first song is expected at 1.2 + 199 *
    // 0.5 = 100.7 s.
    EXPECT_NEAR(beat.timestamp, c.start + beat.index * c.expectedGap, 1e-5) << beat.index;
    EXPECT_FLOAT_EQ(beat.bpm, c.expectedBpm) << beat.index;
  }
  EXPECT_EQ(track->all().back().index, c.beats - 1);
}

// At 120 beats a minute the gap is 60 / 120 = 0.5 s. A tempo of 0 would have no finite gap, so 100
// is used instead, which gives 0.6 s.
INSTANTIATE_TEST_SUITE_P(Songs, CustomBeatTrackTest,
                         ::testing::Values(CustomTrackCase{1.2f, 120, 200, 0.5, 120},
                                           CustomTrackCase{0, 0, 10, 0.6, 100}));

// Beats lie half a second apart whatever their tempo, so a result can come from the bpm fields but
// not from the spacing. Index and position agree.
std::unique_ptr<BeatTrack> trackOf(const std::vector<float>& tempos) {
  auto track = std::make_unique<BeatTrack>("Beats");
  for (int i = 0; i < static_cast<int>(tempos.size()); ++i)
    track->add({.index = i, .timestamp = 0.5 * i, .bpm = tempos[static_cast<std::size_t>(i)]});
  return track;
}

TEST(StartingTempoTest, TakesBeatSevenOnceThereAreEightAndBeatZeroBefore) {
  struct Case {
    std::vector<float> tempos;
    float expected;
  };
  // Each tempo is unique within its track, so the value names the beat it was read from. Seven
  // beats still give beat 0 (80), eight give beat 7 (87), and ten stay with beat 7 (97), not the
  // last one.
  const std::vector<float> ten = {90, 91, 92, 93, 94, 95, 96, 97, 98, 99};
  const Case cases[] = {
      {{}, 100},
      {{121}, 121},
      {{80, 81, 82, 83, 84}, 80},
      {{80, 81, 82, 83, 84, 85, 86}, 80},
      {{80, 81, 82, 83, 84, 85, 86, 87}, 87},
      {ten, 97},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(GameViewController::startingTempo(trackOf(c.tempos).get()), c.expected)
        << c.tempos.size() << " beats";
  // No track at all gives the same default as an empty one.
  EXPECT_FLOAT_EQ(GameViewController::startingTempo(nullptr), 100);
}

TEST(BeatMarksTest, MarksExactlyTheBeatsThatCarryAnEntry) {
  auto track = trackOf(std::vector<float>(10, 100));
  track->all()[3].hasMotionControl = true;  // a stale mark goes
  ScrollingMotionControlData chart;
  // Beat 5 comes twice, as two entries may share a beat. Beat 14 lies past the ten-beat track and
  // must be passed over without touching another beat.
  for (int beat : {2, 5, 5, 9, 14})
    chart.addMotionControl(std::make_shared<MotionControl>(beat, "poum", false, 0));
  GameViewController::updateBeatTrackWithMotionControls(*track, chart);
  for (const engine::rhythm::Beat& beat : track->all()) {
    const bool carries = beat.index == 2 || beat.index == 5 || beat.index == 9;
    EXPECT_EQ(beat.hasMotionControl, carries) << "beat " << beat.index;
  }
}

}  // namespace
}  // namespace game
