/*
 * Builds a countdown card out of UI objects and reports how it ended through one callback.
 * create() stores the callback, the length and the opening time, then builds the panel, the texts
 * and the button; after that update() works out the time left from the clock. Three paths lead to
 * answer(): the countdown running out gives Finished, the button gives Skipped, and destruction
 * from elsewhere gives Failed. The first to arrive empties done_, so later ones do nothing.
 */
#include "engine/services/local_ads/local_ad_card.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

using ui::RectTransform;
using ui::Text;

constexpr Color PANEL_COLOR{0.04f, 0.04f, 0.07f, 0.96f};
constexpr Color TEXT_COLOR{1, 1, 1, 1};
constexpr Color DIM_TEXT_COLOR{1, 1, 1, 0.6f};
constexpr Color SKIP_COLOR{0.2f, 0.2f, 0.26f, 1};

// A child element centred horizontally, `y` canvas units above the canvas's centre.
SceneObject& centred(const std::string& name, SceneObject& parent, float y, Vec2 size) {
  SceneObject& object = SceneObject::create(name, &parent);
  auto& rect = RectTransform::of(object);
  rect.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.setSizeDelta(size);
  rect.setAnchoredPosition({0, y});
  return object;
}

Text& label(SceneObject& object, const char* font, float size, Color color, std::string_view s) {
  Text& text = object.addComponent<Text>();
  text.setFont(font);
  text.setFontSize(size);
  text.setAlignment(Text::Alignment::MIDDLE_CENTER);
  text.setColor(color);
  // Labels leave the pointer to what lies beneath them: the skip button's label covers its whole
  // 900 by 260 face.
  text.setRaycastTarget(false);
  text.setText(s);
  return text;
}

// The panel also takes the pointer, so nothing behind the card can be pressed.
void buildPanel(SceneObject& root) {
  SceneObject& panel = SceneObject::create("Panel", &root);
  auto& rect = RectTransform::of(panel);
  rect.setAnchors({0, 0}, {1, 1});
  rect.setSizeDelta({0, 0});
  panel.addComponent<ui::Image>().setColor(PANEL_COLOR);
}

void buildSkipButton(SceneObject& root, LocalAdCardView& view) {
  SceneObject& skip = centred("Skip", root, -900, {900, 260});
  skip.addComponent<ui::Image>().setColor(SKIP_COLOR);
  auto& button = skip.addComponent<ui::Button>();
  button.onClick.addListener(view, [v = &view] { v->skip(); });
  label(centred("Label", skip, 0, {900, 260}), LocalAdCardView::BOLD_FONT, 100, TEXT_COLOR, "SKIP");
}

}  // namespace

LocalAdCardView& LocalAdCardView::create(double seconds, std::function<void(ShowResult)> done) {
  SceneObject& root = SceneObject::create("LocalAdCard");
  root.addComponent<ui::Canvas>().setSortingOrder(SORTING_ORDER);
  auto& view = root.addComponent<LocalAdCardView>();
  view.done_ = std::move(done);
  view.seconds_ = seconds;
  view.openedAt_ = time().unscaledTime();
  buildPanel(root);
  label(centred("Message", root, 500, {1900, 400}), TEXT_FONT, 100, TEXT_COLOR, MESSAGE)
      .setHorizontalOverflow(Text::HorizontalOverflow::WRAP);
  view.countdown =
      &label(centred("Countdown", root, 0, {1000, 500}), BOLD_FONT, 320, TEXT_COLOR, "");
  label(centred("Note", root, -320, {1900, 160}), TEXT_FONT, 70, DIM_TEXT_COLOR,
        "Your reward comes when the countdown ends.");
  buildSkipButton(root, view);
  // The countdown text starts out empty, so it is filled here rather than waiting for the first
  // update().
  view.showSecondsLeft();
  return view;
}

void LocalAdCardView::skip() {
  answer(ShowResult::Skipped);
}

double LocalAdCardView::secondsLeft() const {
  const double left = seconds_ - (time().unscaledTime() - openedAt_);
  return left > 0 ? left : 0;
}

void LocalAdCardView::update() {
  // Tested before the text is refreshed, because answer() destroys the card and nothing may touch
  // it afterwards.
  if (secondsLeft() <= 0) {
    answer(ShowResult::Finished);
    return;
  }
  showSecondsLeft();
}

void LocalAdCardView::onDestroy() {
  answer(ShowResult::Failed);
}

void LocalAdCardView::answer(ShowResult result) {
  if (!done_)
    return;
  // Moved out first: the answer may start another show, or tear this card down.
  auto done = std::move(done_);
  // A moved-from std::function may still hold something; only an explicit null makes the test
  // above stop a second answer, such as the one onDestroy() gives once the object is destroyed.
  done_ = nullptr;
  object().destroy();
  done(result);
}

void LocalAdCardView::showSecondsLeft() {
  // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is over.
  if (countdown.alive())
    countdown->setText(std::to_string(static_cast<int>(std::ceil(secondsLeft()))));
}

void UiLocalAdCard::open(std::string_view /*placement*/, double seconds,
                         std::function<void(ShowResult)> done) {
  LocalAdCardView::create(seconds, std::move(done));
}

bool installLocalAdCard() {
  auto* local = dynamic_cast<LocalRewardedAds*>(&rewardedAds());
  if (!local)
    return false;
  // A card set earlier stays, so calling this again replaces nothing.
  if (!local->hasCard())
    local->setCard(std::make_unique<UiLocalAdCard>());
  return true;
}

}  // namespace engine
