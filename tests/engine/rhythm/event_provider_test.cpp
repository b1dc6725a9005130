// RhythmEventProvider: features raised as playback passes them, in time order, once per pass,
// whatever the frame lengths; seeks back raise again, seeks forward skip.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "engine/rhythm/rhythm.h"
#include "tests/engine/rhythm/test_signals.h"

namespace engine::rhythm {
namespace {

// Beats ('b') and values ('v') go into one log, so the order between the two kinds can be checked
// as well as the order within each.
struct Raised {
  char kind;
  double timestamp;
  double playedAt;  // the player's time when it was raised
};

class EventProviderTest : public ::testing::Test {
 protected:
  // Builds a silent ten-second clip with features laid over it by hand. All of them lie inside the
  // clip, so one full pass must raise every one.
  void SetUp() override {
    SceneObject& o = SceneObject::create("Music");
    source = &o.addComponent<AudioSource>();
    player = &o.addComponent<RhythmPlayer>();
    provider = &o.addComponent<RhythmEventProvider>();
    source->setClip(testsignals::makeClip(std::vector<float>(48000 * 10, 0.0f), 48000));
    data = std::make_shared<RhythmData>();
    BeatTrack& beats = data->AddBeatTrack();
    // Beats run from 0.25 to 9.75 s, half a second apart, and never share a time with a value,
    // which fall on tenths.
    for (int i = 0; i < 20; ++i)
      beats.add({i, 0.25 + i * 0.5, 120, false});
    for (int i = 0; i < 100; ++i)
      data->valueTrackOrAdd("Volume").add({i * 0.1, static_cast<float>(i)});
    player->setRhythmData(data);
    // The player's time is read inside the callback, which is what lets a test measure how late
    // each event came.
    provider->registerBeats([this](const Beat& b) {
      raised.push_back({'b', b.timestamp, player->time()});
    });
    provider->registerValues("Volume", [this](const Value& v) {
      raised.push_back({'v', v.timestamp, player->time()});
    });
  }

  std::vector<double> timesOf(char kind) const {
    std::vector<double> t;
    for (const Raised& r : raised) {
      if (r.kind == kind)
        t.push_back(r.timestamp);
    }
    return t;
  }

  // Declared first so that the app exists before SetUp creates scene objects, and is destroyed
  // after the other members, which go in reverse order.
  HeadlessApp h = makeHeadlessApp();
  AudioSource* source = nullptr;
  RhythmPlayer* player = nullptr;
  RhythmEventProvider* provider = nullptr;
  RhythmDataPtr data;
  std::vector<Raised> raised;
};

TEST_F(EventProviderTest, EveryFeatureOnceInTimeOrderWhateverTheFrameLengths) {
  // The lengths run from far below the spacing of the features to far above it: a frame of 1.7 s
  // passes three or four beats and about seventeen values at once.
  for (double frame : {1.0 / 240, 1.0 / 60, 0.05, 0.3, 1.7}) {
    SCOPED_TRACE(frame);
    raised.clear();
    h.backend->setFrameLength(frame);
    // Stopping first makes each pass begin at the start of the clip, so the counts below are for
    // one whole pass.
    source->stop();
    player->play();
    h.app->runUntil([&] { return !source->isPlaying(); }, 100000);
    // One more frame after the source has stopped gives the last features, such as the value at
    // 9.9 s, a chance to be raised before they are counted.
    h.app->runFrames(1);
    ASSERT_EQ(timesOf('b').size(), 20u);
    ASSERT_EQ(timesOf('v').size(), 100u);
    // The log mixes both tracks, so the beat at 0.25 must come between the values at 0.2 and 0.3
    // even when one frame passes all three.
    for (std::size_t i = 1; i < raised.size(); ++i)
      EXPECT_LE(raised[i - 1].timestamp, raised[i].timestamp);
    for (const Raised& r : raised) {
      EXPECT_LE(r.timestamp, r.playedAt);                 // never early
      EXPECT_LE(r.playedAt - r.timestamp, frame + 1e-9);  // at most one frame late
    }
  }
}

TEST_F(EventProviderTest, ASeekBackRaisesThePassedBeatsAgainAndASeekForwardSkips) {
  h.backend->setFrameLength(0.02);
  player->play();
  h.app->runUntil([&] { return player->time() >= 4.0; }, 1000);
  EXPECT_EQ(timesOf('b').size(), 8u);  // 0.25 … 3.75
  // The game's continue: detach and re-attach the clip, seek back, play.
  source->setClip(source->clip());
  // Going back to 2.0 puts the beats at 2.25 and 2.75 ahead again; they are raised a second time
  // before 3.0, which takes the log from eight beats to ten.
  source->setTime(2.0);
  source->play();
  h.app->runUntil([&] { return player->time() >= 3.0; }, 1000);
  const std::vector<double> beats = timesOf('b');
  ASSERT_EQ(beats.size(), 10u);
  EXPECT_DOUBLE_EQ(beats[8], 2.25);
  EXPECT_DOUBLE_EQ(beats[9], 2.75);
  // The jump from about 3.0 to 7.0 passes over the beats from 3.25 to 6.75 without raising them,
  // so only 7.25 and 7.75 are added.
  source->setTime(7.0);
  h.app->runUntil([&] { return player->time() >= 8.0; }, 1000);
  const std::vector<double> after = timesOf('b');
  ASSERT_EQ(after.size(), 12u);
  EXPECT_DOUBLE_EQ(after[10], 7.25);
  EXPECT_DOUBLE_EQ(after[11], 7.75);
}

TEST_F(EventProviderTest, UnregisteredHandlersAndAHandAddedTrackMidway) {
  h.backend->setFrameLength(0.02);
  int frequencyEvents = 0;
  const int id = provider->registerFrequencies([&](const FrequencyFrame&) { ++frequencyEvents; });
  // The two frames lie on either side of the moment the handler is removed, about 1.0 s: the first
  // must be counted and the second must not.
  data->frequencies().add({0.5, std::vector<float>(FREQUENCY_BANDS, 1.0f)});
  data->frequencies().add({1.5, std::vector<float>(FREQUENCY_BANDS, 1.0f)});
  player->play();
  h.app->runUntil([&] { return player->time() >= 1.0; }, 1000);
  EXPECT_EQ(frequencyEvents, 1);
  provider->unregister(id);
  // Added while playing, just ahead of the current time. The beat handler from SetUp must receive
  // it without registering again, and no beat of the first track falls on 1.1, so finding that
  // time proves it came from this one.
  data->AddBeatTrack("ByHand").add({0, 1.1, 60, true});
  h.app->runUntil([&] { return player->time() >= 2.0; }, 1000);
  EXPECT_EQ(frequencyEvents, 1);
  const std::vector<double> beats = timesOf('b');
  EXPECT_NE(std::find(beats.begin(), beats.end(), 1.1), beats.end());
}

}  // namespace
}  // namespace engine::rhythm
