// The practice run played headless (RunWorld): the pass condition of each tutorial met and not
// met, hits and misses in any order; the timing words; the too-early warning and the miss it
// silences; the chart and the beat track growing ahead of the play; and ten minutes of practice
// with bounded rows and objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/storage/preference_store.h"
#include "game/gameplay/constants.h"
#include "game/progress/game_progress.h"
#include "game/songs/songs.h"
#include "tests/game/tutorial/run_world.h"

namespace game {
namespace {

struct PassCase {
  const char* id;
  std::string verdicts;  ///< per target in order: 'h' hit on time, 'm' missed
  bool completes;
  double delay;  ///< seconds from the last hit to the delegate's call
};

// Plays `verdicts`, then waits for the delegate; returns the time of the last hit.
double play(RunWorld& w, const std::string& verdicts) {
  double lastHit = -1;
  for (const char verdict : verdicts) {
    const ScrollingNode* target = w.nextTarget();
    if (!target)
      return lastHit;
    const double at = target->timestamp;
    const std::string type = target->motionControl->type;
    if (verdict == 'h') {
      w.runUntil(at);
      w.move(type);
      lastHit = at;
    } else {
      w.runUntil(at + 0.35);  // past the widest window
    }
  }
  w.runUntil(w.now + 3);
  return lastHit;
}

TEST(TutorialGameManagerTest, EachTutorialCompletesOnceItsPassConditionIsMet) {
  const PassCase cases[] = {
      {"poum", "hhhmh", true, 0.75},  // misses never reset the count
      {"poum", "hhhmm", false, 0},    // three hits are not enough
      {"tchic", "hhhh", true, 0.75},
      {"left_right", "hhhmh", false, 0},      // three lefts and one right
      {"left_right", "hhhmhmh", true, 0.75},  // the second right completes it
      {"up", "hmh", true, 2},
      {"up", "mmh", false, 0},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.verdicts);
    RunWorld w(c.id);
    const double lastHit = play(w, c.verdicts);
    if (!c.completes) {
      EXPECT_TRUE(w.delegate.completions.empty());
      EXPECT_FALSE(GameProgress::isTutorialCompleteForTier(Songs::getTierIdForTutorialId(c.id)));
      continue;
    }
    ASSERT_EQ(w.delegate.completions.size(), 1u);
    EXPECT_NEAR(w.delegate.completions[0] - lastHit, c.delay, 1.5 / 60);
    EXPECT_TRUE(GameProgress::isTutorialCompleteForTier(Songs::getTierIdForTutorialId(c.id)));
    EXPECT_EQ(engine::prefs().getInt(Constants::SETTINGS_BACK_FROM_LEVEL, 0), 1);
  }
}

TEST(TutorialGameManagerTest, AHitWithinAnEighthOfABeatIsPerfect) {
  struct Case {
    double offset;  ///< seconds from the target's time
    const char* word;
  };
  const Case cases[] = {{-0.07, "PERFECT!"}, {0.07, "PERFECT!"}, {-0.08, "GOOD"}, {0.12, "GOOD"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    RunWorld w("poum");
    const ScrollingNode* target = w.nextTarget();
    ASSERT_TRUE(target);
    w.runUntil(target->timestamp + c.offset);
    w.move("poum");
    EXPECT_EQ(w.run->completedMotionControls, 1);
    EXPECT_EQ(w.lastWord(), c.word);
  }
}

TEST(TutorialGameManagerTest, AMoveTooEarlyIsWarnedNotCountedAndSilencesTheMissAfterIt) {
  RunWorld w("poum");
  const double first = RunWorld::FIRST_TARGET_BEAT * RunWorld::BEAT;
  // Beat 9 opens the bar of the first target: a flick there is early.
  w.runUntil(9.5 * RunWorld::BEAT);
  w.move("poum");
  EXPECT_EQ(w.lastWord(), "TOO EARLY");
  EXPECT_EQ(w.run->completedMotionControls, 0);
  // The target then goes by: the red flash only, no second word for the same mistake.
  const int wordsBefore = w.run->motionControlResults->currentId;
  w.runUntil(first + 0.3);
  EXPECT_EQ(w.run->totalNumberOfNodes, 1);
  EXPECT_EQ(w.run->motionControlResults->currentId, wordsBefore);
  // The next miss is told again.
  w.runUntil(first + 4 * RunWorld::BEAT + 0.3);
  EXPECT_EQ(w.lastWord(), "TOO LATE");
  // Once the target's window has opened, the permanent detector says nothing.
  const ScrollingNode* target = w.nextTarget();
  ASSERT_TRUE(target);
  w.runUntil(target->timestamp - 0.1);
  const int wordsThen = w.run->motionControlResults->currentId;
  w.move("poum");
  EXPECT_FALSE(w.run->insideTheEarlyWindow);
  EXPECT_EQ(w.run->motionControlResults->currentId, (wordsThen + 1) % 4);  // the hit's word only
  EXPECT_EQ(w.lastWord(), "GOOD");
}

TEST(TutorialGameManagerTest, TheChartAndTheBeatTrackGrowAheadOfThePlay) {
  struct Case {
    const char* id;
    std::vector<std::string> firstTypes;
  };
  const Case cases[] = {{"poum", {"poum", "poum", "poum", "poum"}},
                        {"left_right", {"left", "left", "right", "right", "left", "left"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    RunWorld w(c.id);
    std::vector<std::string> types;
    std::vector<int> beats;
    for (int i = 0; i < 12; ++i) {
      const ScrollingNode* target = w.nextTarget();
      ASSERT_TRUE(target);
      types.push_back(target->motionControl->type);
      beats.push_back(target->motionControl->beat);
      w.runUntil(target->timestamp + 0.35);
    }
    for (std::size_t i = 0; i < c.firstTypes.size(); ++i)
      EXPECT_EQ(types[i], c.firstTypes[i]) << i;
    for (std::size_t i = 0; i < beats.size(); ++i)
      EXPECT_EQ(beats[i], RunWorld::FIRST_TARGET_BEAT + 4 * static_cast<int>(i)) << i;
    // Four misses added four targets after the last one each time.
    EXPECT_EQ(w.run->motionControlData->getLastEntry()->beat, RunWorld::FIRST_TARGET_BEAT + 4 * 27);
    const engine::rhythm::BeatTrack& track = *w.rhythm.beatTrack();
    EXPECT_GE(track.count(), w.run->motionControlData->getLastEntry()->beat - 16);
    for (int i = 1; i < track.count(); ++i)
      ASSERT_NEAR(track.beat(i)->timestamp, i * RunWorld::BEAT, 1e-5) << i;
  }
}

TEST(TutorialGameManagerTest, TheUpTutorialAddsEachTargetTwelveBeatsAfterTheLastVerdict) {
  RunWorld w("up");
  EXPECT_EQ(w.run->motionControlData->numberOfEntries(), 1);
  for (int i = 0; i < 3; ++i) {
    const ScrollingNode* target = w.nextTarget();
    ASSERT_TRUE(target);
    const int beat = target->motionControl->beat;
    w.runUntil(target->timestamp + 0.35);
    const int judgedAt = w.run->currentBeatNumber;
    const ScrollingNode* next = w.nextTarget();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->motionControl->beat, judgedAt + 12) << "after the target at beat " << beat;
  }
}

TEST(TutorialGameManagerTest, TenMinutesOfPracticeKeepRowsAndObjectsBounded) {
  RunWorld w("poum");
  std::size_t maxRows = 0, maxObjects = 0, objectsAfterAMinute = 0;
  int hits = 0;
  for (double t = 0; t < 600; t += 1.0 / 60) {
    w.frame(t);
    // A hit now and then, never enough to end the practice.
    if (hits < 3 && t > 100 * (hits + 1)) {
      if (const ScrollingNode* target = w.nextTarget()) {
        w.runUntil(target->timestamp);
        w.move("poum");
        ++hits;
        t = w.now;
      }
    }
    maxRows = std::max(maxRows, w.run->scUIManager->currentScrollingNodes.size());
    const std::size_t objects = w.world.app().scenes().activeScene().objectCount();
    maxObjects = std::max(maxObjects, objects);
    if (t < 60)
      objectsAfterAMinute = maxObjects;
  }
  EXPECT_EQ(hits, 3);
  EXPECT_TRUE(w.delegate.completions.empty());
  EXPECT_GE(w.run->totalNumberOfNodes, 240);  // a target every 2.4 s, all judged
  EXPECT_LE(maxRows, 40u);
  EXPECT_LE(maxObjects, objectsAfterAMinute + 20);
  // Only the beat track grows: about one beat per 0.6 s of practice, and never short.
  EXPECT_GE(w.rhythm.beatTrack()->count(), static_cast<int>(600 / RunWorld::BEAT));
}

}  // namespace
}  // namespace game
