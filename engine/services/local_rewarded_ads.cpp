/*
 * Runs one rewarded ad at a time on a local card. show() checks the conditions of isReady(), tells
 * the listeners of the start and opens the card; the card's callback comes back through finish(),
 * which reports the result. Until initialize() has succeeded, a show ends at once as Failed.
 */
#include "engine/services/local_rewarded_ads.h"

#include "engine/core/log.h"

namespace engine {

LocalRewardedAds::LocalRewardedAds(std::unique_ptr<LocalAdCard> card) : card_(std::move(card)) {}

void LocalRewardedAds::initialize(std::string_view gameId) {
  if (gameId.empty()) {
    const std::string message = "Ads: no game id given; the ads stay off";
    logError(message);
    listeners_.notify([&](RewardedAdsListener& l) { l.onAdsDidError(message); });
    return;
  }
  gameId_ = std::string(gameId);
  initialized_ = true;
  log("Ads: local provider initialised with game id " + gameId_);
  listeners_.notify([](RewardedAdsListener& l) { l.onAdsReady(REWARDED_VIDEO_PLACEMENT); });
}

bool LocalRewardedAds::isReady(std::string_view placement) const {
  return initialized_ && placement == REWARDED_VIDEO_PLACEMENT && card_ && !showing_;
}

void LocalRewardedAds::show(std::string_view placement) {
  const std::string name(placement);
  if (!isReady(placement)) {
    std::string why = !initialized_                           ? "the ads are not initialised"
                      : placement != REWARDED_VIDEO_PLACEMENT ? "unknown placement"
                      : !card_                                ? "no card to show it on"
                                                              : "another ad is showing";
    logError("Ads: cannot show '" + name + "': " + why);
    listeners_.notify([&](RewardedAdsListener& l) { l.onAdsDidFinish(name, ShowResult::Failed); });
    return;
  }
  // Set before the listeners hear of the start, so a show() from inside that callback is refused
  // instead of opening a second card.
  showing_ = true;
  const int generation = ++generation_;
  listeners_.notify([&](RewardedAdsListener& l) { l.onAdsDidStart(name); });
  card_->open(name, DURATION, [this, name, generation](ShowResult result) {
    if (generation == generation_)
      finish(name, result);
  });
}

void LocalRewardedAds::finish(const std::string& placement, ShowResult result) {
  // A second answer for the same show carries the current generation and is dropped here.
  if (!showing_)
    return;
  // Cleared before notifying, so a listener may start the next show from onAdsDidFinish.
  showing_ = false;
  listeners_.notify([&](RewardedAdsListener& l) { l.onAdsDidFinish(placement, result); });
}

}  // namespace engine
