// The local provider's card: a full-screen canvas in front of every other one, with a dark
// panel, a thank-you line, the seconds left and a skip button. installLocalAdCard() hands it to
// the installed LocalRewardedAds; the provider then opens one card per show.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/services/local_rewarded_ads.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace engine {

/// Drives an open card: counts its seconds on the unscaled frame clock, shows them, and
/// answers once. It lives on the card's root object and destroys it when it answers.
class LocalAdCardView : public Component {
 public:
  static constexpr int SORTING_ORDER = 30000;
  static constexpr char TEXT_FONT[] = "Fonts/DejaVuSans";
  static constexpr char BOLD_FONT[] = "Fonts/DejaVuSans-Bold";
  static constexpr char MESSAGE[] = "Advertisement \xE2\x80\x94 thanks for supporting Flickbeat";

  /// Builds the card in the active scene; `done` hears the result.
  static LocalAdCardView& create(double seconds, std::function<void(ShowResult)> done);

  /// The skip button's action.
  void skip();
  double secondsLeft() const;
  Ref<ui::Text> countdown;

 protected:
  void update() override;
  void onDestroy() override;

 private:
  void answer(ShowResult result);
  void showSecondsLeft();

  std::function<void(ShowResult)> done_;
  double seconds_ = 0;
  double openedAt_ = 0;
};

/// The LocalAdCard that builds a LocalAdCardView per show.
class UiLocalAdCard : public LocalAdCard {
 public:
  void open(std::string_view placement, double seconds,
            std::function<void(ShowResult)> done) override;
};

/// Gives the installed provider the UI card when it is the local one and has no card yet; true
/// when the installed provider is the local one (and now has a card).
bool installLocalAdCard();

}  // namespace engine
