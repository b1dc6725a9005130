/*
 * Builds the loading scene's objects in code and stores their addresses in a LoadingScene
 * component, which does the running. The builder makes the camera, then the canvas and the
 * component, and only then the picture, the tip, the bar and the fade. Parts hang from the
 * canvas's top or bottom centre, so the position constants are distances from that edge.
 */
#include "game/scenes/loading_scene.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/colors.h"
#include "game/foundation/i18n.h"
#include "game/menus/loading_scene.h"
#include "game/menus/scene_fade.h"
#include "game/menus/scene_names.h"
#include "game_asset_names.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// Canvas units of the 2160 × 3840 reference; the artwork's own sizes are those of its 2160 folder.
constexpr Vec2 PICTURE_SIZE{1800, 1200};
constexpr float PICTURE_TOP = 320;
constexpr float TIP_TITLE_TOP = 1700;
constexpr Vec2 TIP_PICTURE_SIZE{640, 640};
constexpr float TIP_PICTURE_TOP = 1900;
constexpr float TIP_TEXT_TOP = 2640;
// Ends 3200 below the top, just where the loading label starts on a canvas 3840 high (3840 − 520 −
// 120); a taller box would run into the label.
constexpr Vec2 TIP_TEXT_SIZE{1800, 560};
constexpr Vec2 BAR_SIZE{1673, 64};
// Measured to the bar's middle, since its pivot is at half height: the bar covers 368 to 432 above
// the bottom edge.
constexpr float BAR_BOTTOM = 400;
constexpr float LOADING_LABEL_BOTTOM = 520;
constexpr Vec2 KNOB_SIZE{150, 150};

// Both anchors are the same point, so the size delta is the element's real size and the position
// is the offset from that point to the pivot.
SceneObject& element(const char* name, SceneObject& parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                     Vec2 size) {
  SceneObject& object = SceneObject::create(name, &parent);
  auto& rect = RectTransform::of(object);
  rect.setAnchors(anchor, anchor);
  rect.setPivot(pivot);
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(position);
  return object;
}

// An element whose top edge sits `top` below the canvas's top, centred across.
SceneObject& fromTop(const char* name, SceneObject& parent, float top, Vec2 size) {
  // Canvas y runs up, hence the minus: the picture at 320 gets y −320 and, hung by its top edge,
  // reaches down to 1520.
  return element(name, parent, {0.5f, 1}, {0.5f, 1}, {0, -top}, size);
}

Text& label(SceneObject& object, const char* font, float size) {
  auto& text = object.addComponent<Text>();
  text.setFont(font);
  text.setFontSize(size);
  text.setAlignment(Text::Alignment::MIDDLE_CENTER);
  text.setRaycastTarget(false);
  return text;
}

void buildCamera() {
  SceneObject& object = SceneObject::create("Main Camera");
  object.setLocalPosition({0, 0, -10});
  object.addComponent<engine::Camera>().setBackgroundColor(Colors::sceneBackground());
}

// The bar's pivot is its left end, so the knob's x is the filled length.
void buildBar(SceneObject& canvas, LoadingScene& loading) {
  // Anchored at the centre but pivoted on its left end, the bar has to start half its width to the
  // left (−836.5) to look centred.
  SceneObject& bar = element("ProgressBackground", canvas, {0.5f, 0}, {0, 0.5f},
                             {-BAR_SIZE.x / 2, BAR_BOTTOM}, BAR_SIZE);
  loading.progressBackground = &bar.addComponent<Image>();
  loading.progressBackground->setColor({1, 1, 1, 0.2f});
  SceneObject& fill = element("Progress", bar, {0, 0.5f}, {0, 0.5f}, {0, 0}, BAR_SIZE);
  auto& progress = fill.addComponent<Image>();
  // The fill has the bar's full size from the start; progress shows through the fill amount alone,
  // so 0.5 uncovers the left 836.5 units.
  progress.setType(Image::Type::FILLED);
  progress.setFillMethod(Image::FillMethod::HORIZONTAL);
  progress.setFillOrigin(Image::FillOrigin::LEFT);
  progress.setFillAmount(0);
  loading.progress = &progress;
  // A child of the bar rather than of the fill, with x counted from the bar's left end to the
  // knob's own centre.
  SceneObject& knob = element("Knob", bar, {0, 0.5f}, {0.5f, 0.5f}, {-loading.knobX, 0}, KNOB_SIZE);
  loading.knob = &knob.addComponent<Image>();
  label(element("LoadingLabel", canvas, {0.5f, 0}, {0.5f, 0}, {0, LOADING_LABEL_BOTTOM},
                {BAR_SIZE.x, 120}),
        asset_names::fonts::TEXT_BOLD, 70)
      .setText(i18n::__(asset_names::scene_texts::LOADING));
}

void buildTip(SceneObject& canvas, LoadingScene& loading) {
  label(fromTop("TipTitle", canvas, TIP_TITLE_TOP, {1800, 150}), asset_names::fonts::TEXT_BOLD, 100)
      .setText(i18n::__(asset_names::scene_texts::TIP_OF_THE_DAY));
  loading.tipImage =
      &fromTop("TipImage", canvas, TIP_PICTURE_TOP, TIP_PICTURE_SIZE).addComponent<Image>();
  Text& text =
      label(fromTop("TipText", canvas, TIP_TEXT_TOP, TIP_TEXT_SIZE), asset_names::fonts::TEXT, 84);
  // Replaces the centring from label(), so a short tip and a long one start at the same height
  // under the picture.
  text.setAlignment(Text::Alignment::UPPER_CENTER);
  text.setLineSpacing(1.15f);
  loading.tipText = &text;
}

void buildLoadingScene() {
  buildCamera();
  SceneObject& canvas = SceneObject::create("Canvas");
  auto& canvasComponent = canvas.addComponent<engine::ui::Canvas>();
  const engine::ScreenSize screen = engine::screenSize();
  // Fit the whole portrait layout: a screen wider than the reference matches its height.
  const bool wide = static_cast<float>(screen.width) * engine::ui::Canvas::REFERENCE_RESOLUTION.y >
                    static_cast<float>(screen.height) * engine::ui::Canvas::REFERENCE_RESOLUTION.x;
  // 1 matches the height, 0 the width. A 1080 × 2400 screen gives 4,147,200 against 5,184,000, so
  // the width is matched and the canvas becomes 2160 × 4800: there is spare height and nothing is
  // cut off.
  canvasComponent.setMatchWidthOrHeight(wide ? 1.0f : 0.0f);

  // Needed before the tip and the bar are built: both write into it, and the bar reads its knobX.
  auto& loading = SceneObject::create("LoadingScene").addComponent<LoadingScene>();
  loading.canvas = &canvas;
  loading.splash = &fromTop("Splash", canvas, PICTURE_TOP, PICTURE_SIZE).addComponent<Image>();
  buildTip(canvas, loading);
  buildBar(canvas, loading);
  loading.animator = &createSceneFade(canvas);
}

}  // namespace

void registerLoadingScene(engine::SceneManager& scenes) {
  scenes.registerScene(scene_names::LOADING_SCENE, buildLoadingScene);
}

}  // namespace game
