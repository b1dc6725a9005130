// RhythmData: hand-filled beat tracks, queries by time range and by index, value tracks.
#include <gtest/gtest.h>

#include "engine/rhythm/rhythm_data.h"

namespace engine::rhythm {
namespace {

TEST(RhythmDataTest, AHandFilledBeatTrackAnswersByIndexAndByTimeRange) {
  RhythmData data("Tutorial");
  EXPECT_EQ(data.beatTrack(), nullptr);
  BeatTrack& track = data.AddBeatTrack();
  for (int i = 0; i < 64; ++i)
    track.add({i, i * 0.6, 100, false});
  // The reference returned on adding is the stored track itself, so beats added through it are
  // seen by the data.
  ASSERT_EQ(data.beatTrack(), &track);
  EXPECT_EQ(track.count(), 64);
  ASSERT_NE(track.beat(11), nullptr);
  EXPECT_DOUBLE_EQ(track.beat(11)->timestamp, 6.6);
  // Indices 0 to 63 exist; one past either end gives null.
  EXPECT_EQ(track.beat(64), nullptr);
  EXPECT_EQ(track.beat(-1), nullptr);
  // The start is included and the end is not: beat 5, at 3.0, stays out.
  const auto range = track.between(1.2, 3.0);  // [1.2, 3.0): beats 2, 3, 4
  ASSERT_EQ(range.size(), 3u);
  EXPECT_EQ(range.front().index, 2);
  EXPECT_EQ(range.back().index, 4);
  // The pointer leads to the stored beat, so a change made through it shows on the next lookup.
  track.beat(3)->hasMotionControl = true;
  EXPECT_TRUE(data.beatTrack()->beat(3)->hasMotionControl);
}

TEST(RhythmDataTest, FeaturesStayInTimeOrderAndIndexLookupSurvivesGaps) {
  BeatTrack track("Beats");
  // Added out of order on purpose: the beat at 0.0 must move ahead of the one at 1.0.
  track.add({2, 1.0, 120, false});
  track.add({0, 0.0, 120, false});
  track.add({5, 2.5, 120, false});
  ASSERT_EQ(track.count(), 3);
  EXPECT_EQ(track.all()[0].index, 0);
  EXPECT_EQ(track.all()[1].index, 2);
  ASSERT_NE(track.beat(5), nullptr);
  EXPECT_DOUBLE_EQ(track.beat(5)->timestamp, 2.5);
  // Lookup goes by the beat's own index, not its position: position 1 is filled, yet no beat has
  // index 1.
  EXPECT_EQ(track.beat(1), nullptr);
}

TEST(RhythmDataTest, ValueTracksAreFoundByNameAndEachKindIsCounted) {
  RhythmData data;
  data.valueTrackOrAdd("Volume").add({0.5, 3});
  // The second call finds the existing track, so only one is counted, and its earlier value moves
  // to the front.
  data.valueTrackOrAdd("Volume").add({0.1, 2});
  data.AddBeatTrack("Analysed");
  data.AddBeatTrack("ByHand");
  EXPECT_EQ(data.trackCount(TrackKind::VALUES), 1);
  EXPECT_EQ(data.trackCount(TrackKind::BEATS), 2);
  // With two beat tracks, the default is the one added first.
  EXPECT_EQ(data.beatTrack()->name(), "Analysed");
  ASSERT_NE(data.valueTrack("Volume"), nullptr);
  EXPECT_FLOAT_EQ(data.valueTrack("Volume")->all()[0].value, 2);
  EXPECT_EQ(data.valueTrack("Segments"), nullptr);
}

}  // namespace
}  // namespace engine::rhythm
