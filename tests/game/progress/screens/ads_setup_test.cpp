// The game's ads set-up: the build's game id per platform, and a single initialisation that also
// gives the local provider its card.
#include <gtest/gtest.h>

#include "engine/services/local_rewarded_ads.h"
#include "engine/services/rewarded_ads.h"
#include "engine/services/services.h"
#include "engine/services/test_rewarded_ads.h"
#include "game/progress/screens/ads_setup.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

// Checks which ads game id each platform gets, and that initialisation reaches the installed
// rewarded-ads provider once. The provider is shared by the whole process, so a test that installs
// one puts nullptr back at the end; after nullptr the engine answers with its local provider,
// which the last test relies on.
TEST(AdsSetupTest, IOSHasItsOwnGameId) {
  const std::string ios = adsGameIdFor("ios");
  EXPECT_FALSE(ios.empty());
  for (const char* platform : {"android", "web", "desktop", "headless", ""}) {
    SCOPED_TRACE(platform);
    EXPECT_NE(adsGameIdFor(platform), ios);
    EXPECT_EQ(adsGameIdFor(platform), adsGameIdFor("android"));
  }
}

TEST(AdsSetupTest, TheInstalledProviderIsInitialisedOnceWithThePlatformsId) {
  for (const char* platform : {"ios", "android"}) {
    SCOPED_TRACE(platform);
    GameWorld world{{.registerGame = false}};
    engine::RecordingServices services;
    services.info.platform = platform;
    engine::setServices(std::make_unique<engine::RecordingServices>(services));
    auto owned = std::make_unique<engine::TestRewardedAds>();
    // The reference is taken first because owned is empty once it has been moved into the engine.
    engine::TestRewardedAds& ads = *owned;
    engine::setRewardedAds(std::move(owned));
    initializeAdsIfNeeded();
    initializeAdsIfNeeded();
    // Two calls were made above, so a single entry shows that the second one did nothing.
    EXPECT_EQ(ads.calls, std::vector<std::string>{"initialize " + adsGameIdFor(platform)});
    engine::setRewardedAds(nullptr);
  }
}

TEST(AdsSetupTest, TheLocalProviderGetsItsCardAndBecomesReady) {
  GameWorld world{{.registerGame = false}};
  engine::setRewardedAds(nullptr);
  EXPECT_FALSE(engine::rewardedAds().isReady(engine::REWARDED_VIDEO_PLACEMENT));
  initializeAdsIfNeeded();
  auto& local = dynamic_cast<engine::LocalRewardedAds&>(engine::rewardedAds());
  EXPECT_TRUE(local.hasCard());
  // "headless" has no id of its own and shares the one for "android", as the first test shows.
  EXPECT_EQ(local.gameId(), adsGameIdFor("headless"));
  EXPECT_TRUE(local.isReady(engine::REWARDED_VIDEO_PLACEMENT));
  engine::setRewardedAds(nullptr);
}

}  // namespace
}  // namespace game
