/*
 * Builds the continue prompt as one tree under the canvas and returns its GameOverScreen with the
 * animator, ring and buttons filled in. The root's CanvasGroup starts at alpha 0 and the fade
 * clips drive it, so its children appear and vanish together. Children draw in the order they are
 * added, so the dimmed backdrop comes first. The tree is switched off as the last step, after its
 * parts are built and wired.
 */
#include "game/scenes/game_over_templates.h"

#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/animation_clip.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/circular_progress_bar.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/i18n.h"
#include "game/foundation/ui_colors.h"
#include "game/progress/screens/game_over_screen.h"
#include "game/scenes/canvas_parts.h"
#include "game_asset_names.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::ui::AnimatedProperty;
using engine::ui::CurveEase;
using engine::ui::RectTransform;
using engine::ui::Text;
namespace fonts = asset_names::fonts;

// The icon font's video camera.
constexpr char32_t VIDEO_ICON = 0xF03D;
constexpr float FADE_SECONDS = 0.3f;
constexpr engine::Color DIM_COLOR{0, 0.02f, 0.03f, 0.85f};
// Tints of the blue button picture: as drawn for the video, greener for the diamonds.
constexpr engine::Color AD_BUTTON_TINT{1, 1, 1, 1};
constexpr engine::Color DIAMOND_BUTTON_TINT{0.6f, 1, 0.7f, 1};

// Canvas units of the 2160 × 3840 reference, from the screen's centre, y up.
constexpr float TITLE_Y = 950;
// The ring spans -400 to 700 (150 ± 550), between the title's lower edge at 800 and the buttons'
// upper edge at -780.
constexpr float RING_Y = 150;
constexpr float RING_SIZE = 1100;
constexpr float BUTTONS_Y = -900;
// At ±470 and 860 wide, the two buttons leave 80 units between them, their inner edges 40 from the
// centre.
constexpr float BUTTON_X = 470;
constexpr engine::Vec2 BUTTON_SIZE{860, 240};  // the picture's proportions

// Empty paths aim both tracks at the overlay that holds the animator. For fadeIn, `to` is 1, so
// ACTIVE is 1 at both keys; for fadeBack, `to` is 0, and the STEP ease holds 1 until 0.3 s and
// then drops to 0, when the alpha has reached 0 as well.
engine::ui::AnimationClip fade(const char* name, float from, float to) {
  engine::ui::AnimationClip clip;
  clip.name = name;
  clip.length = FADE_SECONDS;
  clip.tracks.push_back(
      {"", AnimatedProperty::ALPHA, {{0, {from}}, {FADE_SECONDS, {to}, CurveEase::OUT_QUAD}}});
  // Shown from the first frame of the fade in; switched off at the end of the fade back, so the
  // hidden overlay neither draws nor takes the pointer.
  clip.tracks.push_back({"",
                         AnimatedProperty::ACTIVE,
                         {{0, {1}}, {FADE_SECONDS, {to > 0.5f ? 1.0f : 0.0f}, CurveEase::STEP}}});
  return clip;
}

std::shared_ptr<const engine::ui::AnimatorController> fadeController() {
  auto controller = std::make_shared<engine::ui::AnimatorController>();
  controller->clips.push_back(fade("fadeIn", 0, 1));
  controller->clips.push_back(fade("fadeBack", 1, 0));
  return controller;
}

void buildDim(SceneObject& overlay) {
  SceneObject& dim = SceneObject::create("Dim", &overlay);
  auto& rect = RectTransform::of(dim);
  // Anchors on opposite corners with no size delta make it follow the parent's size whatever the
  // screen's proportions.
  rect.setAnchors({0, 0}, {1, 1});
  rect.setSizeDelta({0, 0});
  // It takes the pointer, so the game behind the overlay cannot be pressed.
  dim.addComponent<engine::ui::Image>().setColor(DIM_COLOR);
}

engine::ui::CircularProgressBar& buildRing(SceneObject& overlay) {
  SceneObject& object = centredElement("Countdown", overlay, {0, RING_Y}, {RING_SIZE, RING_SIZE});
  auto& bar = object.addComponent<engine::ui::CircularProgressBar>();
  // The same thickness on both keeps the ring exactly over its background. These parts exist only
  // once the bar has woken, so the overlay must be built where a new component wakes at once.
  bar.ring().setRingThickness(0.14f);
  bar.background().setRingThickness(0.14f);
  bar.label().setFont(fonts::TEXT_BOLD);
  bar.label().setFontSize(460);
  return bar;
}

// The picture keeps its raycasts, as the press lands on it. The Button added here is what wire()
// later looks up, without checking for null.
SceneObject& buildButton(const std::string& name, SceneObject& overlay, float x,
                         engine::Color tint) {
  SceneObject& object = centredElement(name, overlay, {x, BUTTONS_Y}, BUTTON_SIZE);
  auto& image = object.addComponent<engine::ui::Image>();
  AssetLoader::setSprite(image, asset_names::sprites::BLUE_BUTTON);
  image.setColor(tint);
  object.addComponent<engine::ui::Button>();
  return object;
}

SceneObject& buildAdButton(SceneObject& overlay) {
  SceneObject& button = buildButton("ContinueWithAd", overlay, -BUTTON_X, AD_BUTTON_TINT);
  centredLabel(centredElement("Icon", button, {0, 0}, BUTTON_SIZE), fonts::ICONS, 140)
      .setIcon(VIDEO_ICON);
  return button;
}

SceneObject& buildDiamondButton(SceneObject& overlay) {
  SceneObject& button = buildButton("ContinueWithDiamonds", overlay, BUTTON_X, DIAMOND_BUTTON_TINT);
  // Price and diamond sit side by side: the price box spans -220 to 80 and the picture 50 to 190
  // around the button's centre.
  Text& price =
      centredLabel(centredElement("Price", button, {-70, 0}, {300, 240}), fonts::PRICE, 140);
  // Taken from the screen's own constant, so the price shown changes with it.
  price.setText(std::to_string(GameOverScreen::DIAMONDS_TO_CONTINUE));
  SceneObject& diamond = centredElement("Diamond", button, {120, 0}, {140, 140});
  auto& image = diamond.addComponent<engine::ui::Image>();
  image.setRaycastTarget(false);
  AssetLoader::setSprite(image, asset_names::sprites::DIAMOND_UI);
  return button;
}

// Both button fields must already be set, and both objects must carry a Button; buildButton sees
// to the second.
void wire(GameOverScreen& screen) {
  auto* ad = screen.continueWithAd->getComponent<engine::ui::Button>();
  ad->onClick.addListener(screen, [s = &screen] { s->continueWithAdButtonAction(); });
  auto* diamonds = screen.continueWithDiamonds->getComponent<engine::ui::Button>();
  diamonds->onClick.addListener(screen, [s = &screen] { s->continueWithDiamondsButtonAction(); });
}

}  // namespace

GameOverScreen* createGameOverOverlay(SceneObject& canvasParent) {
  SceneObject& overlay = SceneObject::create("GameOverOverlay", &canvasParent);
  auto& rect = RectTransform::of(overlay);
  rect.setAnchors({0, 0}, {1, 1});
  rect.setSizeDelta({0, 0});
  overlay.addComponent<engine::ui::CanvasGroup>().setAlpha(0);
  buildDim(overlay);
  // Translated when the overlay first shows, long after the locale was chosen.
  SceneObject& title = centredElement("Title", overlay, {0, TITLE_Y}, {2000, 300});
  centredLabel(title, fonts::TEXT_BOLD, 190).setText(asset_names::scene_texts::CONTINUE);
  title.addComponent<i18nText>().id = asset_names::scene_texts::CONTINUE;

  auto& animator = overlay.addComponent<engine::ui::Animator>();
  animator.setController(fadeController());
  auto& screen = overlay.addComponent<GameOverScreen>();
  screen.animator = &animator;
  screen.countdownProgressBar = &buildRing(overlay);
  screen.continueWithAd = &buildAdButton(overlay);
  screen.continueWithDiamonds = &buildDiamondButton(overlay);
  wire(screen);
  overlay.setActive(false);
  return &screen;
}

}  // namespace game
