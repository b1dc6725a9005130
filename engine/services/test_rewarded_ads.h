// TestRewardedAds: a provider for tests. It is told whether it is ready and how a show ends
// (finished, skipped, failed, or an error), at once or when the test calls answer(), and it
// records every call it was asked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/rewarded_ads.h"

namespace engine {

class TestRewardedAds : public RewardedAds {
 public:
  enum class Outcome { FINISH, SKIP, FAIL, ERROR };

  void initialize(std::string_view gameId) override;
  bool isInitialized() const override { return initialized; }
  bool isReady(std::string_view placement) const override;
  void show(std::string_view placement) override;
  void addListener(RewardedAdsListener* listener) override { listeners.add(listener); }
  void removeListener(RewardedAdsListener* listener) override { listeners.remove(listener); }

  /// Ends the pending show with `outcome`; false when none is pending.
  bool answer();
  bool pending() const { return !pendingPlacement_.empty(); }

  bool ready = true;
  Outcome outcome = Outcome::FINISH;
  /// False: a show waits for answer().
  bool answerAtOnce = true;
  bool initialized = false;
  /// Every call, in order: "initialize <id>", "isReady <placement>", "show <placement>".
  mutable std::vector<std::string> calls;
  RewardedAdsListeners listeners;

 private:
  std::string pendingPlacement_;
};

}  // namespace engine
