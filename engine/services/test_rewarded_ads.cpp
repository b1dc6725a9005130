/*
 * Records calls and plays back a chosen outcome: show() stores the placement as pending and tells
 * the start, and answer() ends it, called either by show() or by the test.
 */
#include "engine/services/test_rewarded_ads.h"

namespace engine {

void TestRewardedAds::initialize(std::string_view gameId) {
  calls.push_back("initialize " + std::string(gameId));
  initialized = true;
}

bool TestRewardedAds::isReady(std::string_view placement) const {
  calls.push_back("isReady " + std::string(placement));
  return ready;
}

void TestRewardedAds::show(std::string_view placement) {
  calls.push_back("show " + std::string(placement));
  pendingPlacement_ = std::string(placement);
  listeners.notify([&](RewardedAdsListener& l) { l.onAdsDidStart(placement); });
  if (answerAtOnce)
    answer();
}

bool TestRewardedAds::answer() {
  if (!pending())
    return false;
  // Taken out and cleared before a listener runs, so a listener may call show() again from its
  // callback. clear() is needed because pending() tests for an empty string and a moved-from one
  // has no specified value.
  const std::string placement = std::move(pendingPlacement_);
  pendingPlacement_.clear();
  // An error is told through onAdsDidError alone; no onAdsDidFinish follows.
  if (outcome == Outcome::ERROR) {
    listeners.notify([](RewardedAdsListener& l) { l.onAdsDidError("test ad error"); });
    return true;
  }
  const ShowResult result = outcome == Outcome::FINISH ? ShowResult::Finished
                            : outcome == Outcome::SKIP ? ShowResult::Skipped
                                                       : ShowResult::Failed;
  listeners.notify([&](RewardedAdsListener& l) { l.onAdsDidFinish(placement, result); });
  return true;
}

}  // namespace engine
