// Rewarded advertisements: one placement ("rewardedVideo") that the player may choose to watch
// for a reward. The game initialises the service with the build's game id, asks whether a
// placement is ready, shows it and hears back through a listener; a problem is only ever
// reported (logged by the game), never thrown, and the game goes on.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShowResult { Failed, Skipped, Finished };

class RewardedAdsListener {
 public:
  virtual ~RewardedAdsListener() = default;
  virtual void onAdsReady(std::string_view placement) = 0;
  virtual void onAdsDidError(std::string_view message) = 0;
  virtual void onAdsDidStart(std::string_view placement) = 0;
  virtual void onAdsDidFinish(std::string_view placement, ShowResult result) = 0;
};

class RewardedAds {
 public:
  virtual ~RewardedAds() = default;
  virtual void initialize(std::string_view gameId) = 0;
  virtual bool isInitialized() const = 0;
  virtual bool isReady(std::string_view placement) const = 0;
  /// Shows the placement; the listeners hear the start and, later, the result.
  virtual void show(std::string_view placement) = 0;
  /// Listeners are not owned; one removes itself before it dies.
  virtual void addListener(RewardedAdsListener* listener) = 0;
  virtual void removeListener(RewardedAdsListener* listener) = 0;
};

/// The listeners of a provider. notify() walks a snapshot and skips a listener removed meanwhile,
/// so a listener may remove itself (or another) from inside its callback.
class RewardedAdsListeners {
 public:
  void add(RewardedAdsListener* listener);
  void remove(RewardedAdsListener* listener);
  bool contains(const RewardedAdsListener* listener) const;
  std::size_t size() const { return listeners_.size(); }
  void notify(const std::function<void(RewardedAdsListener&)>& call) const;

 private:
  std::vector<RewardedAdsListener*> listeners_;
};

/// The one placement the game shows.
inline constexpr std::string_view REWARDED_VIDEO_PLACEMENT = "rewardedVideo";

/// The installed provider (the local one until a platform installs another).
RewardedAds& rewardedAds();
/// Installs `ads`; null puts back a fresh LocalRewardedAds (local_rewarded_ads.h).
void setRewardedAds(std::unique_ptr<RewardedAds> ads);

}  // namespace engine
