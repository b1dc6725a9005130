#include "game/scenes/saving_notice.h"

#include <string>

#include "engine/core/app.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/i18n.h"
#include "game_asset_names.h"

namespace game {

namespace {

constexpr double SHOW_SECONDS = 6;
constexpr int SORTING_ORDER = 29000;  // over every scene's canvas, under an advertisement card
constexpr engine::Color PANEL_COLOR{0.55f, 0.08f, 0.1f, 1};
constexpr float BANNER_HEIGHT = 420;
constexpr float FONT_SIZE = 72;

// Takes the banner away after its time.
class SavingNotice : public engine::Component {
 public:
  double shownAt = 0;

 protected:
  void update() override {
    if (engine::time().unscaledTime() - shownAt >= SHOW_SECONDS)
      object().destroy();
  }
};

void showBanner(const std::string& message) {
  engine::SceneObject& root = engine::SceneObject::create("SavingStoppedNotice");
  root.addComponent<engine::ui::Canvas>().setSortingOrder(SORTING_ORDER);
  root.addComponent<SavingNotice>().shownAt = engine::time().unscaledTime();
  // Across scene changes: the store may fail as the first scene is still being opened.
  root.dontDestroyOnLoad();
  engine::SceneObject& panel = engine::SceneObject::create("Panel", &root);
  auto& rect = engine::ui::RectTransform::of(panel);
  rect.setAnchors({0, 1}, {1, 1});
  rect.setPivot({0.5f, 1});
  rect.setSizeDelta({0, BANNER_HEIGHT});
  rect.setAnchoredPosition({0, 0});
  panel.addComponent<engine::ui::Image>().setColor(PANEL_COLOR);
  engine::SceneObject& line = engine::SceneObject::create("Message", &panel);
  auto& lineRect = engine::ui::RectTransform::of(line);
  lineRect.setAnchors({0, 0}, {1, 1});
  lineRect.setSizeDelta({-160, -80});
  lineRect.setAnchoredPosition({0, 0});  // laid out against a top-pivoted parent
  auto& text = line.addComponent<engine::ui::Text>();
  text.setFont(asset_names::fonts::TEXT_BOLD);
  text.setFontSize(FONT_SIZE);
  text.setAlignment(engine::ui::Text::Alignment::MIDDLE_CENTER);
  text.setColor({1, 1, 1, 1});
  text.setRaycastTarget(false);
  text.setText(message);
}

// The message heard and not yet shown; translated when shown, once the locale is known.
std::string& pendingMessage() {
  static std::string message;
  return message;
}

}  // namespace

void listenForSavingStopped() {
  engine::setSavingStoppedListener(
      [](std::string_view message) { pendingMessage() = std::string(message); });
}

void installSavingStoppedNotice(engine::App& app) {
  app.addStageCallback(engine::Stage::AFTER_UPDATE, [] {
    std::string& message = pendingMessage();
    if (message.empty())
      return;
    showBanner(i18n::__(message));
    message.clear();
  });
}

}  // namespace game
