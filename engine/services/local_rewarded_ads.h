// LocalRewardedAds: the provider installed by default. No network: "rewardedVideo" shows a
// card of our own (a thank-you line, a countdown and a skip button) for DURATION seconds on
// the frame clock, then reports Finished, or Skipped when the player skips. The card is drawn
// by engine/services/local_ads (it needs the UI), handed over with setCard().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/rewarded_ads.h"

namespace engine {

/// What puts the local provider's card on the screen.
class LocalAdCard {
 public:
  virtual ~LocalAdCard() = default;
  /// Puts the card up for `seconds` (unscaled frame time) and calls `done` exactly once: Finished
  /// when the time has run, Skipped at the skip button, Failed when the card is torn down
  /// before either (its scene unloaded). `done` may run during a later frame only.
  virtual void open(std::string_view placement, double seconds,
                    std::function<void(ShowResult)> done) = 0;
};

class LocalRewardedAds : public RewardedAds {
 public:
  /// Seconds the card stays up.
  static constexpr double DURATION = 5;

  explicit LocalRewardedAds(std::unique_ptr<LocalAdCard> card = nullptr);

  /// An empty id is an error (logged, reported to the listeners); the provider stays
  /// uninitialised. Otherwise the listeners hear that "rewardedVideo" is ready.
  void initialize(std::string_view gameId) override;
  bool isInitialized() const override { return initialized_; }
  /// Initialised, the known placement, a card to draw it with, and no card up already.
  bool isReady(std::string_view placement) const override;
  /// Not ready: logged, and the listeners hear Failed at once.
  void show(std::string_view placement) override;
  void addListener(RewardedAdsListener* listener) override { listeners_.add(listener); }
  void removeListener(RewardedAdsListener* listener) override { listeners_.remove(listener); }

  void setCard(std::unique_ptr<LocalAdCard> card) { card_ = std::move(card); }
  bool hasCard() const { return card_ != nullptr; }
  bool showing() const { return showing_; }
  const std::string& gameId() const { return gameId_; }

 private:
  void finish(const std::string& placement, ShowResult result);

  std::unique_ptr<LocalAdCard> card_;
  RewardedAdsListeners listeners_;
  std::string gameId_;
  bool initialized_ = false;
  bool showing_ = false;
  // Bumped by each show, so a card's late answer cannot end a newer show.
  int generation_ = 0;
};

}  // namespace engine
