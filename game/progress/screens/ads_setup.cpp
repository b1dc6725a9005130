/*
 * Prepares rewarded ads with an id fixed at build time. The provider's own isInitialized() guards
 * against a second initialisation, so no flag is kept here.
 */
#include "game/progress/screens/ads_setup.h"

#include "engine/services/local_ads/local_ad_card.h"
#include "engine/services/rewarded_ads.h"
#include "engine/services/services.h"

// The ids are settings of the build (FLICKBEAT_ADS_GAME_ID_IOS, FLICKBEAT_ADS_GAME_ID_OTHER).
#ifndef FLICKBEAT_ADS_GAME_ID_IOS
#error "FLICKBEAT_ADS_GAME_ID_IOS is set by game/progress/screens/CMakeLists.txt"
#endif
#ifndef FLICKBEAT_ADS_GAME_ID_OTHER
#error "FLICKBEAT_ADS_GAME_ID_OTHER is set by game/progress/screens/CMakeLists.txt"
#endif

namespace game {

// The comparison is exact and case-sensitive: "iOS" would get the other id.
std::string adsGameIdFor(std::string_view platform) {
  return platform == "ios" ? FLICKBEAT_ADS_GAME_ID_IOS : FLICKBEAT_ADS_GAME_ID_OTHER;
}

void initializeAdsIfNeeded() {
  // Stands outside the check below, so it runs on every call, even when the provider is already
  // initialised.
  engine::installLocalAdCard();
  engine::RewardedAds& ads = engine::rewardedAds();
  if (!ads.isInitialized())
    ads.initialize(adsGameIdFor(engine::services().systemInfo().platform));
}

}  // namespace game
