// The installed rewarded-ads provider and the listener list the providers share.
#include "engine/services/rewarded_ads.h"

#include <algorithm>

#include "engine/services/local_rewarded_ads.h"

namespace engine {
namespace {

std::unique_ptr<RewardedAds>& installedAds() {
  static std::unique_ptr<RewardedAds> ads = std::make_unique<LocalRewardedAds>();
  return ads;
}

}  // namespace

// Null and duplicates are ignored, so a listener added twice hears each event once and one
// remove() is enough.
void RewardedAdsListeners::add(RewardedAdsListener* listener) {
  if (listener && !contains(listener))
    listeners_.push_back(listener);
}

void RewardedAdsListeners::remove(RewardedAdsListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool RewardedAdsListeners::contains(const RewardedAdsListener* listener) const {
  return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void RewardedAdsListeners::notify(const std::function<void(RewardedAdsListener&)>& call) const {
  // With A, B and C listed, if A removes B during its call, the snapshot still holds B but
  // contains() finds it gone, so its pointer is not followed. A listener added during the walk
  // first hears the next event.
  const std::vector<RewardedAdsListener*> snapshot = listeners_;
  for (RewardedAdsListener* listener : snapshot) {
    if (contains(listener))
      call(*listener);
  }
}

RewardedAds& rewardedAds() {
  return *installedAds();
}

// Destroys the old provider: references from rewardedAds() end with it, and listeners must be
// added again to the new one.
void setRewardedAds(std::unique_ptr<RewardedAds> ads) {
  installedAds() = ads ? std::move(ads) : std::make_unique<LocalRewardedAds>();
}

}  // namespace engine
