// The local provider's card on a headless App: it lasts five seconds of frame time, its skip
// button is in front of every other canvas, and tearing it down reports a failure.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/headless/headless.h"
#include "engine/render/screen.h"
#include "engine/services/local_ads/local_ad_card.h"
#include "engine/services/local_rewarded_ads.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

class Results : public RewardedAdsListener {
 public:
  void onAdsReady(std::string_view) override {}
  void onAdsDidError(std::string_view) override {}
  void onAdsDidStart(std::string_view) override {}
  void onAdsDidFinish(std::string_view, ShowResult result) override { results.push_back(result); }
  std::vector<ShowResult> results;
};

class LocalAdCardTest : public ::testing::Test {
 protected:
  LocalAdCardTest() {
    setHeadlessScreenSize({1080, 1920});
    // A game canvas with a button where the card's skip button will be.
    SceneObject& canvas = SceneObject::create("GameCanvas");
    canvas.addComponent<ui::Canvas>().setSortingOrder(100);
    SceneObject& under = SceneObject::create("Under", &canvas);
    ui::RectTransform::of(under).setSizeDelta({2160, 3840});
    under.addComponent<ui::Image>();
    under.addComponent<ui::Button>().onClick.addListener([this] { ++clicksBehind; });

    setRewardedAds(nullptr);
    EXPECT_TRUE(installLocalAdCard());
    rewardedAds().initialize("game");
    rewardedAds().addListener(&listener);
    h.app->step();
  }
  ~LocalAdCardTest() override {
    rewardedAds().removeListener(&listener);
    setRewardedAds(nullptr);
  }

  LocalAdCardView* card() const {
    auto cards = h.app->scenes().findObjectsOfType<LocalAdCardView>();
    return cards.empty() ? nullptr : cards.front();
  }
  std::string countdown() const { return card()->countdown->text(); }
  // Steps until `seconds` of frame time have passed since the show.
  void runFor(double seconds) {
    while (time().unscaledTime() < shownAt + seconds - 1e-9)
      h.app->step();
  }
  void show() {
    shownAt = time().unscaledTime();
    rewardedAds().show(REWARDED_VIDEO_PLACEMENT);
  }
  void tap(Vec2 pixels) {
    const double at = h.backend->now() + h.backend->frameLength();
    h.backend->queueTouch({1, pixels, TouchPhase::BEGAN, at});
    h.app->step();
    h.backend->queueTouch({1, pixels, TouchPhase::ENDED, at + h.backend->frameLength()});
    h.app->step();
  }

  HeadlessApp h = makeHeadlessApp();
  Results listener;
  double shownAt = 0;
  int clicksBehind = 0;
};

TEST_F(LocalAdCardTest, TheCardCountsDownFiveSecondsAndFinishes) {
  show();
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(countdown(), "5");
  runFor(1.5);
  EXPECT_EQ(countdown(), "4");
  runFor(4.9);
  EXPECT_EQ(countdown(), "1");
  EXPECT_TRUE(listener.results.empty());
  runFor(5.05);
  EXPECT_EQ(listener.results, std::vector<ShowResult>{ShowResult::Finished});
  h.app->step();
  EXPECT_EQ(card(), nullptr);
}

TEST_F(LocalAdCardTest, TheSkipButtonIsInFrontAndSkips) {
  show();
  runFor(1);
  // The skip button sits 900 canvas units below the centre: 450 pixels on this screen.
  tap({540, 960 - 450});
  EXPECT_EQ(listener.results, std::vector<ShowResult>{ShowResult::Skipped});
  EXPECT_EQ(clicksBehind, 0);
  runFor(6);
  EXPECT_EQ(listener.results.size(), 1u);
}

TEST_F(LocalAdCardTest, ACardTornDownBeforeTheEndFails) {
  show();
  h.app->step();
  card()->object().destroy();
  h.app->step();
  EXPECT_EQ(listener.results, std::vector<ShowResult>{ShowResult::Failed});
  EXPECT_TRUE(rewardedAds().isReady(REWARDED_VIDEO_PLACEMENT));
}

}  // namespace
}  // namespace engine
