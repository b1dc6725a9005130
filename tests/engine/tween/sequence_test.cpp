// Sequences: timing of appends, joins, inserts, intervals and callbacks; nesting; loops;
// ids; and the cached replay (pause, rewind, play).
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "tween_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// A linear tween from 0 to 1 that journals "name@value" at each step.
Tween step(std::vector<std::string>& journal, const char* name, float seconds) {
  // The setter keeps a reference to the journal, so the journal must outlive the tween.
  return tween::to(0, 1, seconds,
                   [&journal, name](float v) {
                     // to_string writes six decimals, so four characters turn 0.500000 into
                     // "0.50".
                     journal.push_back(std::string(name) + "@" + std::to_string(v).substr(0, 4));
                   })
      .setEase(Ease::LINEAR);
}

TEST_F(TweenTest, SequenceLaysOutAppendJoinInsertAndIntervals) {
  std::vector<std::string> journal;
  Sequence s = tween::sequence();
  // The order of these calls sets the layout. The final appendCallback lands at 1.25 because the
  // insert before it has moved the end there from 1.0.
  s.append(step(journal, "a", 0.5f))         // 0 .. 0.5
      .join(step(journal, "b", 0.25f))       // 0 .. 0.25
      .appendInterval(0.25f)                 // end 0.75
      .append(step(journal, "c", 0.25f))     // 0.75 .. 1
      .insert(0.25f, step(journal, "d", 1))  // 0.25 .. 1.25: the last end
      .insertCallback(0.5f, [&] { journal.push_back("cb@0.5"); })
      .appendCallback([&] { journal.push_back("end"); })
      .onComplete([&] { journal.push_back("done"); });
  EXPECT_FLOAT_EQ(s.duration(), 1.25f);
  frame();  // 0.25
  EXPECT_THAT(journal, ElementsAre("a@0.50", "b@1.00", "d@0.00"));
  journal.clear();
  frame();  // 0.5
  EXPECT_THAT(journal, ElementsAre("a@1.00", "d@0.25", "cb@0.5"));
  journal.clear();
  frame();  // 0.75
  EXPECT_THAT(journal, ElementsAre("d@0.50", "c@0.00"));
  journal.clear();
  h.app->runFrames(2);  // 1.0, 1.25
  // "end" belongs to the timeline and so runs before the completion callback "done".
  EXPECT_THAT(journal, ElementsAre("d@0.75", "c@1.00", "d@1.00", "end", "done"));
  EXPECT_FALSE(s.isActive());
}

TEST_F(TweenTest, PrependIntervalShiftsEverythingAndDelaysNestedOnes) {
  std::vector<std::string> journal;
  Sequence inner = tween::sequence();
  inner.append(step(journal, "x", 0.25f)).appendInterval(0.25f);
  Sequence outer = tween::sequence();
  // The delay counts towards y's slot, which is 0.5 long. Although prependInterval comes last, it
  // moves what is already there: y's slot now starts at 0.25 and inner at 0.75.
  outer.append(step(journal, "y", 0.25f).setDelay(0.25f)).append(inner).prependInterval(0.25f);
  EXPECT_FLOAT_EQ(outer.duration(), 1.25f);  // 0.25 + (0.25 + 0.25) + 0.5
  frame();
  EXPECT_TRUE(journal.empty());
  frame();  // 0.5: y's delay is over
  EXPECT_THAT(journal, ElementsAre("y@0.00"));
  frame();  // 0.75: y ends, the nested sequence starts
  EXPECT_THAT(journal, ElementsAre("y@0.00", "y@1.00", "x@0.00"));
  frame();  // 1.0: x ends
  EXPECT_THAT(journal, ElementsAre("y@0.00", "y@1.00", "x@0.00", "x@1.00"));
}

TEST_F(TweenTest, SequenceRejectsWhatItCannotHold) {
  LogCapture capture;
  Tween started = tween::to(0, 1, 1, [](float) {});
  // One frame is enough to start the tween, and a started tween is no longer accepted by append.
  frame();
  Sequence s = tween::sequence();
  s.append(started);
  EXPECT_TRUE(capture.contains("a sequence takes only a new animation"));
  Tween nested = tween::to(0, 1, 1, [](float) {});
  s.append(nested);
  // Once appended, a tween takes its time from the sequence, so pausing it through its own handle
  // is refused with a log line.
  nested.pause();
  EXPECT_TRUE(capture.contains("driven by it"));
  Tween forever = tween::to(0, 1, 1, [](float) {}).setLoops(-1);
  s.append(forever);
  EXPECT_TRUE(capture.contains("plays once inside a sequence"));
  // The rejected tween adds nothing, while the nested one and a single pass of the endless one add
  // a second each.
  EXPECT_FLOAT_EQ(s.duration(), 2);
}

// Samples three loops of 0.5 s twice per loop. A frame on the border between two loops shows the
// start of the next one: RESTART reads 0 there, not 1. YOYO turns round instead, reading 1 and
// then 0. Both finish at 1, since the third yoyo loop runs forwards again.
TEST_F(TweenTest, LoopsRestartAndYoyoWithACallbackPerLoop) {
  struct Case {
    LoopType type;
    std::vector<float> values;
  };
  const Case cases[] = {
      {LoopType::RESTART, {0.5f, 0, 0.5f, 0, 0.5f, 1}},
      {LoopType::YOYO, {0.5f, 1, 0.5f, 0, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    std::vector<float> values;
    float value = -1;
    int loops = 0;
    bool complete = false;
    // The callbacks capture locals of this pass by reference, so the tween has to finish before
    // the pass ends; the six frames below cover its 1.5 s.
    tween::to(0, 1, 0.5f, [&](float v) { value = v; })
        .setEase(Ease::LINEAR)
        .setLoops(3, c.type)
        .onLoop([&] { ++loops; })
        .onComplete([&] { complete = true; });
    for (int i = 0; i < 6; ++i) {
      frame();
      values.push_back(value);
    }
    h.app->runFrames(2);
    EXPECT_EQ(values, c.values) << static_cast<int>(c.type);
    // The last loop counts as well, so three loops give three calls and not two.
    EXPECT_EQ(loops, 3);
    EXPECT_TRUE(complete);
  }
}

TEST_F(TweenTest, ForeverLoopsNeverComplete) {
  float value = 0;
  Tween t = tween::to(0, 1, 1, [&](float v) { value = v; })
                .setEase(Ease::LINEAR)
                .setLoops(-1, LoopType::YOYO);
  h.app->runFrames(4 * 10 + 1);  // ten loops and a quarter
  EXPECT_TRUE(t.isPlaying());
  // 41 frames make 10.25 s. After ten whole loops the yoyo is heading forwards again, hence 0.25
  // and not 0.75.
  EXPECT_EQ(t.completedLoops(), 10);
  EXPECT_FLOAT_EQ(value, 0.25f);
  LogCapture capture;
  // A tween without a last loop has no end to jump to, so complete only logs and leaves it
  // running.
  t.complete();
  EXPECT_TRUE(capture.contains("loops forever"));
  EXPECT_TRUE(t.isActive());
}

TEST_F(TweenTest, LoopingSequenceReplaysItsChildrenFromTheirStartValues) {
  // A pulse like the rainbow bloom: up over 0.5 s, down over 0.5 s, forever.
  float amount = 0;
  Sequence s = tween::sequence();
  s.append(tween::to(0.4f, 0.95f, 0.5f, [&](float v) { amount = v; }).setEase(Ease::LINEAR))
      .append(tween::to(0.95f, 0.4f, 0.5f, [&](float v) { amount = v; }).setEase(Ease::LINEAR))
      .setLoops(-1);
  std::vector<float> seen;
  for (int i = 0; i < 9; ++i) {
    frame();
    seen.push_back(amount);
  }
  // Four frames make one cycle. Halfway up is 0.4 + 0.55 / 2 = 0.675, and the wrap at 1.0 s reads
  // 0.4, where the second child ends and the first begins.
  const std::vector<float> cycle{0.675f, 0.95f, 0.675f, 0.4f};
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(seen[i], cycle[i % 4], 1e-5f) << i;
}

TEST_F(TweenTest, KillByIdStopsOnlyThatId) {
  SceneObject& hud = SceneObject::create("hud");
  // The bounce of the player figure: a new bounce kills the one still running.
  auto bounce = [&](float x) {
    // Killing first keeps two bounces from writing the same position in one frame.
    tween::kill("bounce_action");
    Sequence s = tween::sequence().setId("bounce_action");
    s.append(tween::localMove(hud, {x, 0, 0}, 0.25f))
        .append(tween::localMove(hud, {0, 0, 0}, 0.5f));
  };
  float other = 0;
  tween::to(0, 1, 1, [&](float v) { other = v; }).setId("other");
  bounce(-1);
  frame();
  EXPECT_FLOAT_EQ(hud.localPosition().x, -1);
  bounce(1);
  // The new sequence and "other" are counted; the two moves inside the sequence are not counted
  // separately.
  EXPECT_EQ(tween::activeCount(), 2);
  frame();
  EXPECT_FLOAT_EQ(hud.localPosition().x, 1);
  EXPECT_EQ(tween::kill("bounce_action"), 1);
  EXPECT_EQ(tween::kill("nothing"), 0);
  frame();
  // A kill leaves the object where it was: hud stays at 1 and does not finish its way back to 0.
  EXPECT_FLOAT_EQ(hud.localPosition().x, 1);
  EXPECT_GT(other, 0);
  EXPECT_EQ(tween::activeCount(), 1);
}

TEST_F(TweenTest, PauseRewindPlayReplaysACachedSequenceWithItsFirstTiming) {
  SceneObject& node = SceneObject::create("PlayerNode");
  Sequence bump;
  std::vector<float> scales;
  auto frontBump = [&](float duration) {
    // The sequence is built on the first call only. Without setAutoKill(false) it would go
    // inactive on completion and be rebuilt with the new duration.
    if (!bump.isActive()) {
      bump = tween::sequence().setAutoKill(false);
      bump.insert(0, tween::localScale(node, {0.5f, 0.5f, 1}, duration / 2).setEase(Ease::LINEAR))
          .insert(duration / 2,
                  tween::localScale(node, {1, 1, 1}, duration / 2).setEase(Ease::LINEAR));
    }
    bump.pause();
    // A completed sequence ignores play, so it has to be rewound first.
    bump.rewind();
    bump.play();
  };
  auto record = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      frame();
      scales.push_back(node.localScale().x);
    }
  };
  frontBump(1);
  record(5);
  EXPECT_THAT(scales, ElementsAre(0.75f, 0.5f, 0.75f, 1, 1));
  EXPECT_TRUE(bump.isActive());  // kept for the next replay
  EXPECT_TRUE(bump.isComplete());
  scales.clear();
  frontBump(4);  // a later duration is ignored: the cached timing holds
  record(4);
  // With a 4 s timing the first frame would read 0.9375; 0.75 proves that the 1 s bump is still in
  // use.
  EXPECT_THAT(scales, ElementsAre(0.75f, 0.5f, 0.75f, 1));
  // A replay in the middle of a bump starts over from the full scale.
  scales.clear();
  frontBump(1);
  record(1);
  frontBump(1);
  // Rewind writes the start scale at once, before another frame runs.
  EXPECT_FLOAT_EQ(node.localScale().x, 1);
  record(2);
  EXPECT_THAT(scales, ElementsAre(0.75f, 0.75f, 0.5f));
}

TEST_F(TweenTest, RewindRestoresStartValuesAndRestartPlaysAgain) {
  float value = -1;
  int completions = 0;
  Tween t = tween::to(5, 9, 0.5f, [&](float v) { value = v; })
                .setEase(Ease::LINEAR)
                .setAutoKill(false)
                .onComplete([&] { ++completions; });
  h.app->runFrames(3);
  EXPECT_EQ(value, 9);
  EXPECT_FALSE(t.isPlaying());
  t.play();  // a completed tween stays at its end
  frame();
  EXPECT_EQ(value, 9);
  t.rewind();
  // Rewind calls the setter straight away and leaves the tween paused, so the next frame changes
  // nothing.
  EXPECT_EQ(value, 5);
  EXPECT_FALSE(t.isPlaying());
  frame();
  EXPECT_EQ(value, 5);
  t.restart();
  h.app->runFrames(2);
  EXPECT_EQ(value, 9);
  // The play on the finished tween did not count as a completion; the first run and the restart
  // did.
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, SequenceEaseRemapsItsWholeTimeline) {
  float value = 0;
  Sequence s = tween::sequence();
  s.append(tween::to(0, 1, 1, [&](float v) { value = v; }).setEase(Ease::LINEAR))
      .setEase(Ease::IN_QUAD);
  h.app->runFrames(2);
  // After 0.5 s of 1 s the ease maps the timeline to 0.5 * 0.5 = 0.25, which the linear child
  // passes on unchanged.
  EXPECT_FLOAT_EQ(value, 0.25f);
}

}  // namespace
}  // namespace engine
