/*
 * Builds the dialog under one root that stretches over its parent, and registers that builder as
 * an object template. The build functions create the parts and store their addresses in the root's
 * Modal, which works the dialog through them. An Animator on the same root plays the entrance by
 * itself; the exit trigger starts the closing clip, whose final event calls back into Modal. The
 * clips sit in one controller that all dialogs share.
 */
#include "game/scenes/modal_templates.h"

#include <memory>
#include <string>

#include "engine/core/object_templates.h"
#include "engine/core/scene_object.h"
#include "engine/ui/animation_clip.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/ui_colors.h"
#include "game/menus/modal.h"
#include "game/scenes/canvas_parts.h"
#include "game_asset_names.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::ui::AnimatedProperty;
using engine::ui::CurveEase;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
namespace fonts = asset_names::fonts;
namespace sprites = asset_names::sprites;

constexpr char32_t CLOSE_ICON = 0xF00D;
constexpr float IN_SECONDS = 0.3f;
constexpr float OUT_SECONDS = 0.25f;
// The panel leans a little; an alert straightens it.
constexpr float PANEL_TILT = 2;
constexpr engine::Color DIM_COLOR{0, 0.01f, 0.04f, 0.7f};
constexpr engine::Color BUTTON_BACKING{0.05f, 0.2f, 0.3f, 1};

// Canvas units of the 2160 × 3840 reference, from the screen's centre, y up.
constexpr Vec2 PANEL_SIZE{1900, 1350};
constexpr Vec2 GLOW_SIZE{2300, 600};
constexpr float TITLE_Y = 430;
constexpr float TEXT_Y = 130;
constexpr float PICTURE_Y = -170;
constexpr float BUTTON_Y = -470;
constexpr Vec2 BUTTON_SIZE{1000, 280};
constexpr Vec2 CLOSE_AT{860, 600};

// The dialog's texts carry markup (a coloured word, a bold price).
Text& label(SceneObject& object, const char* font, float size) {
  Text& text = centredLabel(object, font, size);
  text.setRichText(true);
  return text;
}

Image& picture(SceneObject& object, const char* sprite) {
  Image& image = object.addComponent<Image>();
  // Artwork lets the pointer through, so a picture lying over a button can't swallow its press.
  // The images that must catch the pointer are added without this helper.
  image.setRaycastTarget(false);
  AssetLoader::setSprite(image, sprite);
  return image;
}

engine::ui::AnimationClip clip(const char* name, float seconds, float fromAlpha, float toAlpha,
                               float fromScale, float toScale) {
  engine::ui::AnimationClip c;
  c.name = name;
  c.length = seconds;
  c.tracks.push_back(
      {"", AnimatedProperty::ALPHA, {{0, {fromAlpha}}, {seconds, {toAlpha}, CurveEase::OUT_QUAD}}});
  c.tracks.push_back(
      {"",
       AnimatedProperty::SCALE,
       {{0, {fromScale, fromScale, 1}}, {seconds, {toScale, toScale, 1}, CurveEase::OUT_QUAD}}});
  return c;
}

// Built on the first call and kept for the life of the program. It is handed out as const because
// every dialog's animator uses the same one.
std::shared_ptr<const engine::ui::AnimatorController> modalController() {
  static const std::shared_ptr<const engine::ui::AnimatorController> shared = [] {
    auto controller = std::make_shared<engine::ui::AnimatorController>();
    controller->clips.push_back(clip("in", IN_SECONDS, 0, 1, 0.85f, 1));
    // Starts at opacity 1 and scale 1, where "in" ends, so closing a dialog that has fully opened
    // shows no jump.
    engine::ui::AnimationClip out = clip("out", OUT_SECONDS, 1, 0, 1, 0.9f);
    // Placed at the clip's very end, so the listener runs once the dialog has faded; it uses the
    // clip's own length constant and moves with it.
    out.events.push_back({OUT_SECONDS, Modal::FADE_OUT_COMPLETE});
    controller->clips.push_back(std::move(out));
    // The default clip and the trigger's target are found by name and must equal the names given
    // to the clips above.
    controller->defaultClip = "in";
    controller->triggers.emplace(Modal::EXIT_TRIGGER, "out");
    return controller;
  }();
  return shared;
}

void buildPanel(SceneObject& root, Modal& modal) {
  SceneObject& dim = SceneObject::create("Dim", &root);
  auto& dimRect = RectTransform::of(dim);
  dimRect.setAnchors({0, 0}, {1, 1});
  dimRect.setSizeDelta({0, 0});
  // It takes the pointer: nothing behind the dialog can be pressed.
  dim.addComponent<Image>().setColor(DIM_COLOR);
  modal.glow = &picture(centredElement("Glow", root, {0, 0}, GLOW_SIZE), sprites::PANEL_GLOW);
  SceneObject& panel = centredElement("Background", root, {0, 0}, PANEL_SIZE);
  panel.setLocalEulerAngles({0, 0, PANEL_TILT});
  modal.background = &picture(panel, sprites::PANEL);
  modal.title =
      &label(centredElement("Title", root, {0, TITLE_Y}, {1700, 200}), fonts::TEXT_BOLD, 130);
  SceneObject& body = centredElement("Text", root, {0, TEXT_Y}, {1600, 380});
  // Turned by the same angle as the panel, so the sentence runs parallel to its edges; the title
  // is left level.
  body.setLocalEulerAngles({0, 0, PANEL_TILT});
  modal.text = &label(body, fonts::TEXT, 90);
}

// These parts start inactive and appear only when activated. They share one row: the movement
// picture covers x −130 to 130 and the gem −220 to −20, so showing both at once makes them
// overlap.
void buildExtras(SceneObject& root, Modal& modal) {
  SceneObject& movement = centredElement("MotionControlImage", root, {0, PICTURE_Y}, {260, 260});
  modal.motionControlImage = &picture(movement, sprites::SMALLKICK);
  movement.setActive(false);
  SceneObject& gem = centredElement("Diamond", root, {-120, PICTURE_Y}, {200, 200});
  modal.diamond = &picture(gem, sprites::DIAMOND_UI);
  gem.setActive(false);
  SceneObject& price = centredElement("DiamondAmount", root, {130, PICTURE_Y}, {400, 200});
  modal.diamondAmount = &label(price, fonts::PRICE, 120);
  price.setActive(false);
}

void buildButtons(SceneObject& root, Modal& modal) {
  // Same sprite and size as the button's face but 18 units lower and darkened, which leaves a rim
  // visible under the face. It is created first so that the face lies over it.
  SceneObject& backing = centredElement("ButtonBackground", root, {0, BUTTON_Y - 18}, BUTTON_SIZE);
  Image& backingImage = picture(backing, sprites::BLUE_BUTTON);
  backingImage.setColor(BUTTON_BACKING);
  modal.buttonBackground = &backingImage;
  SceneObject& face = centredElement("Button", root, {0, BUTTON_Y}, BUTTON_SIZE);
  modal.button = &face.addComponent<Image>();
  modal.okButton = &face.addComponent<engine::ui::Button>();
  // Caption and icon are children of the face and move with it. The icon spans x 280 to 480,
  // inside the face's half width of 500.
  modal.buttonText =
      &label(centredElement("ButtonText", face, {0, 0}, BUTTON_SIZE), fonts::TEXT_BOLD, 100);
  modal.buttonIcon =
      &label(centredElement("ButtonIcon", face, {380, 0}, {200, 200}), fonts::ICONS, 110);
  SceneObject& close = centredElement("ExitButton", root, CLOSE_AT, {220, 220});
  close.addComponent<Image>().setColor({1, 1, 1, 0});  // the hit area
  label(centredElement("Icon", close, {0, 0}, {220, 220}), fonts::ICONS, 120).setIcon(CLOSE_ICON);
  auto& exit = close.addComponent<engine::ui::Button>();
  exit.onClick.addListener(modal, [m = &modal] { m->exitModal(); });
  modal.exitButton = &exit;
}

SceneObject& buildModal(SceneObject* parent) {
  SceneObject& root = SceneObject::create("Modal", parent);
  auto& rect = RectTransform::of(root);
  rect.setAnchors({0, 0}, {1, 1});
  rect.setSizeDelta({0, 0});
  // Invisible until the entrance clip raises the opacity, so the finished dialog doesn't flash up
  // before it.
  root.addComponent<engine::ui::CanvasGroup>().setAlpha(0);
  auto& modal = root.addComponent<Modal>();
  // Has to come before the build functions, whose picture() calls set sprites through AssetLoader.
  AssetLoader::initialize();
  buildPanel(root, modal);
  buildExtras(root, modal);
  buildButtons(root, modal);
  auto& animator = root.addComponent<engine::ui::Animator>();
  animator.setController(modalController());
  // Runs on real time, so the dialog still opens and closes while game time is stopped; otherwise
  // the closing event would not arrive.
  animator.useUnscaledTime = true;
  // Holds a Ref and tests it, since the Modal may already be destroyed when the event fires.
  animator.addEventListener(Modal::FADE_OUT_COMPLETE, [m = engine::Ref<Modal>(&modal)] {
    if (m)
      m->fadeOutComplete();
  });
  modal.animator = &animator;
  return root;
}

}  // namespace

void registerModalTemplate(engine::ObjectTemplates& templates) {
  templates.registerTemplate(MODAL_TEMPLATE, buildModal);
}

}  // namespace game
