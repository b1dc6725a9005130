// The hearts of a game on the headless clock (60 frames a second). Each heart's animator gets a
// test controller whose clips call "filled" or "emptied" as they start, so a journal records
// which heart filled or emptied when: the fill at the start, one heart per miss, all of them for
// a game over, the refill of a continue, and the calls that must change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "game/gameplay/judge/heart_in_game_display.h"
#include "game/menus/widgets/heart.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

using engine::ui::AnimationClip;

struct Entry {
  double time;
  int heart;
  char what;  // 'F' filled, 'E' emptied
  // Time is left out, so expected entries can write 0 for it; order is checked by the vector
  // comparison and spacing by expectApart().
  bool operator==(const Entry& o) const { return heart == o.heart && what == o.what; }
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << e.what << e.heart << "@" << e.time;
}

std::shared_ptr<const engine::ui::AnimatorController> journalController() {
  auto c = std::make_shared<engine::ui::AnimatorController>();
  for (const auto& [clip, event] :
       {std::pair{"animate", "filled"}, std::pair{"empty", "emptied"}}) {
    AnimationClip a;
    a.name = clip;
    // Shorter than a frame of about 0.0167 s, and the event sits at time 0, so each play reports
    // its start and is over by the next frame.
    a.length = 0.01f;
    a.events.push_back({0, event});
    c->clips.push_back(a);
  }
  return c;
}

class HeartDisplayTest : public ::testing::Test {
 protected:
  // The members below are already built when this body runs. Each listener captures i by value,
  // since it outlives the loop, and the single frame at the end lets the new components start
  // before a test acts.
  HeartDisplayTest() {
    canvas.addComponent<engine::ui::Canvas>();
    const auto controller = journalController();
    for (int i = 0; i < HeartInGameDisplay::HEART_COUNT; ++i) {
      engine::ui::Animator& animator = *display.hearts[i]->animator;
      animator.setController(controller);
      animator.addEventListener("filled", [this, i] { record(i, 'F'); });
      animator.addEventListener("emptied", [this, i] { record(i, 'E'); });
    }
    world.app().runFrames(1);
  }
  void record(int heart, char what) { journal.push_back({world.app().time().time(), heart, what}); }
  void runSeconds(double seconds) { world.app().runFrames(static_cast<int>(seconds * 60 + 0.5)); }
  // The journal since the last call, by time and, within a frame, by heart.
  std::vector<Entry> take() {
    // The exchange leaves the journal empty, so a test can call take() just to discard the events
    // of its preparation.
    std::vector<Entry> entries = std::exchange(journal, {});
    // Hearts that change in the same frame carry equal times, and the sort makes their order
    // independent of which animator ran first. Being stable, it keeps two events of one heart in
    // the order they happened.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.time < b.time || (a.time == b.time && a.heart < b.heart);
    });
    return entries;
  }
  static void expectApart(const Entry& a, const Entry& b) {
    // Starts can only fall on frames, so the gap may be off by one frame; the tiny extra absorbs
    // floating-point error.
    EXPECT_NEAR(b.time - a.time, HeartInGameDisplay::HEART_INTERVAL, 1.0 / 60 + 1e-9)
        << a << " then " << b;
  }

  // Declaration order matters: the world must exist before scene objects are created, and the
  // display is built under the canvas.
  GameWorld world;
  engine::SceneObject& canvas = engine::SceneObject::create("Canvas");
  HeartInGameDisplay& display = createHeartInGameDisplay(canvas);
  std::vector<Entry> journal;
};

TEST_F(HeartDisplayTest, AnimateInFillsTheHeartsOneByOneATenthOfASecondApart) {
  EXPECT_EQ(display.currentHearts, 3);
  display.animateIn();
  runSeconds(0.5);
  const auto entries = take();
  ASSERT_EQ(entries, (std::vector<Entry>{{0, 0, 'F'}, {0, 1, 'F'}, {0, 2, 'F'}}));
  expectApart(entries[0], entries[1]);
  expectApart(entries[1], entries[2]);
}

TEST_F(HeartDisplayTest, EachMissEmptiesTheRightmostFullHeartAndNothingBelowZero) {
  // The fourth miss finds the count already at 0: it must empty nothing and leave the count there,
  // which is why the last list is empty.
  const std::vector<Entry> expected[] = {{{0, 2, 'E'}}, {{0, 1, 'E'}}, {{0, 0, 'E'}}, {}};
  for (int miss = 0; miss < 4; ++miss) {
    display.removeOneHeart();
    runSeconds(0.05);
    EXPECT_EQ(take(), expected[miss]) << "miss " << miss;
    EXPECT_EQ(display.currentHearts, std::max(0, 2 - miss));
  }
}

TEST_F(HeartDisplayTest, AddingAtThreeHeartsDoesNothing) {
  display.addOneHeart();
  runSeconds(0.05);
  EXPECT_EQ(display.currentHearts, 3);
  EXPECT_TRUE(take().empty());
}

TEST_F(HeartDisplayTest, RemoveAllEmptiesTheFullHeartsRightToLeftAndZeroesTheCountAtOnce) {
  display.removeOneHeart();
  runSeconds(0.5);
  // Drops the entry of heart 2, so the journal below holds only what removeAllHearts() did.
  take();
  display.removeAllHearts();
  // Read before any frame has run: the count must not wait for the staggered animations.
  EXPECT_EQ(display.currentHearts, 0) << "at once";
  runSeconds(0.5);
  const auto entries = take();
  ASSERT_EQ(entries, (std::vector<Entry>{{0, 1, 'E'}, {0, 0, 'E'}})) << "heart 2 is not touched";
  expectApart(entries[0], entries[1]);

  display.removeAllHearts();
  runSeconds(0.5);
  EXPECT_TRUE(take().empty()) << "nothing left to empty";
}

TEST_F(HeartDisplayTest, ContinuingAfterGameOverRefillsTheThreeHearts) {
  display.removeAllHearts();
  runSeconds(0.5);
  take();
  // The three calls come in one frame and, unlike animateIn(), are not spread out; all entries are
  // expected within three frames, listed by heart.
  for (int i = 0; i < 3; ++i)
    display.addOneHeart();
  EXPECT_EQ(display.currentHearts, 3);
  runSeconds(0.05);
  EXPECT_EQ(take(), (std::vector<Entry>{{0, 0, 'F'}, {0, 1, 'F'}, {0, 2, 'F'}}));
}

TEST_F(HeartDisplayTest, AHeartRefilledWhileTheOthersEmptyStaysFull) {
  display.removeAllHearts();
  // Heart 0 is refilled while its own emptying is still waiting behind those of hearts 2 and 1.
  // That pending step must be dropped, or an 'E' for heart 0 would follow and the picture would
  // disagree with the count of 1.
  display.addOneHeart();
  runSeconds(0.5);
  EXPECT_EQ(display.currentHearts, 1);
  EXPECT_EQ(take(), (std::vector<Entry>{{0, 0, 'F'}, {0, 2, 'E'}, {0, 1, 'E'}}));
}

TEST_F(HeartDisplayTest, AHeartLostDuringTheFillIsNotFilled) {
  display.animateIn();
  // Only heart 0 can have begun to fill here. Heart 2 is emptied at once and its later turn in the
  // fill is skipped, while heart 1 still fills on time.
  display.removeOneHeart();
  runSeconds(0.5);
  EXPECT_EQ(take(), (std::vector<Entry>{{0, 0, 'F'}, {0, 2, 'E'}, {0, 1, 'F'}}));
}

TEST_F(HeartDisplayTest, CountsOnWhenAHeartIsGone) {
  // The missing heart must neither stop the sequence nor leave an entry, and it still counts: of
  // the two additions below, the second belongs to heart 1 and brings the count to 2.
  display.hearts[1]->object().destroy();
  display.removeAllHearts();
  runSeconds(0.5);
  EXPECT_EQ(take(), (std::vector<Entry>{{0, 2, 'E'}, {0, 0, 'E'}}));
  display.addOneHeart();
  display.addOneHeart();
  EXPECT_EQ(display.currentHearts, 2);
}

}  // namespace
}  // namespace game
