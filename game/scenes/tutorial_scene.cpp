/*
 * Builds the practice scene from code, through one builder function registered under the scene's
 * name. The game screen's layout is made first, because it supplies the canvas, the main camera
 * and the effect. The controller object follows, and each later step creates its own objects and
 * stores pointers to them in the controller's fields, so the controller is where the parts meet.
 * The instruction plate, back button and closing fade are built only if the layout has a canvas;
 * the music and the hand do not need one.
 */
#include "game/scenes/tutorial_scene.h"

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rhythm/rhythm_player.h"
#include "engine/ui/animation_clip.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/singleton_scene_object.h"
#include "game/foundation/ui_colors.h"
#include "game/menus/back_to_menu_button.h"
#include "game/menus/scene_fade.h"
#include "game/menus/scene_names.h"
#include "game/scenes/game_scene_layout.h"
#include "game/tutorial/scene/tutorial_scene_transition.h"
#include "game/tutorial/scene/tutorial_title.h"
#include "game/tutorial/scene/tutorial_view_controller.h"
#include "game_asset_names.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::ui::AnimatedProperty;
using engine::ui::CurveEase;
using engine::ui::RectTransform;
using engine::ui::Text;
namespace fonts = asset_names::fonts;
namespace sprites = asset_names::sprites;

// The hand lives far to the side of the game screen, where only its own camera looks.
constexpr float HAND_WORLD_X = 500;
// Its poses, one picture each; the animations switch between them.
constexpr const char* HAND_POSES[][2] = {{"Upright", sprites::HAND_PHONE},
                                         {"Away", sprites::HAND_PHONE_AWAY},
                                         {"Towards", sprites::HAND_PHONE_TOWARDS},
                                         {"Left", sprites::HAND_PHONE_LEFT},
                                         {"Right", sprites::HAND_PHONE_RIGHT}};
// Of the hand picture, the part that stays past the screen's right edge: the forearm.
constexpr Vec2 HAND_OFFSET_FRACTION{-0.36f, 0.12f};

// Canvas units of the 2160 × 3840 reference.
constexpr float PLATE_TOP = 420;
// Leaves 80 units free on each side of the 2160-wide reference.
constexpr Vec2 PLATE_SIZE{2000, 620};
constexpr float SHOW_SECONDS = 0.4f;
constexpr float BACK_SIZE = 200;
constexpr float CORNER_MARGIN = 90;

// Both anchors are the same point, so the rectangle does not stretch with its parent and `size` is
// its real size. `at` counts from that point with y upwards, so an element hung from the top edge
// takes a negative y.
SceneObject& element(const char* name, SceneObject& parent, Vec2 anchor, Vec2 at, Vec2 size) {
  SceneObject& object = SceneObject::create(name, &parent);
  auto& rect = RectTransform::of(object);
  rect.setAnchors(anchor, anchor);
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(at);
  return object;
}

// The text box is centred `y` units above the plate's middle and is 2000 - 120 = 1880 wide, which
// keeps 60 units free at either side of the plate.
Text& line(SceneObject& parent, const char* name, float y, float height, const char* font,
           float size) {
  Text& text = element(name, parent, {0.5f, 0.5f}, {0, y}, {PLATE_SIZE.x - 120, height})
                   .addComponent<Text>();
  text.setFont(font);
  text.setFontSize(size);
  text.setAlignment(Text::Alignment::MIDDLE_CENTER);
  text.setColor(UIColors::white);
  text.setRichText(true);
  text.setRaycastTarget(false);
  return text;
}

// The controller is built on the first call and shared afterwards, since a function-local static
// runs its initializer once. Its one clip, "show", fades from 0 to 1 while growing from 0.9 to
// full size, both over the same 0.4 seconds.
std::shared_ptr<const engine::ui::AnimatorController> plateController() {
  static const std::shared_ptr<const engine::ui::AnimatorController> shared = [] {
    auto controller = std::make_shared<engine::ui::AnimatorController>();
    engine::ui::AnimationClip show;
    show.name = "show";
    show.length = SHOW_SECONDS;
    show.tracks.push_back(
        {"", AnimatedProperty::ALPHA, {{0, {0}}, {SHOW_SECONDS, {1}, CurveEase::OUT_QUAD}}});
    show.tracks.push_back({"",
                           AnimatedProperty::SCALE,
                           {{0, {0.9f, 0.9f, 1}}, {SHOW_SECONDS, {1, 1, 1}, CurveEase::OUT_QUAD}}});
    controller->clips.push_back(std::move(show));
    return controller;
  }();
  return shared;
}

void buildInstructions(SceneObject& canvas, TutorialViewController& controller) {
  // The anchor is the middle of the canvas's top edge. The plate's centre lies at -420 - 310 =
  // -730, which puts its upper edge exactly PLATE_TOP below the top of the canvas.
  SceneObject& plate =
      element("Instructions", canvas, {0.5f, 1}, {0, -PLATE_TOP - PLATE_SIZE.y / 2}, PLATE_SIZE);
  // Starts invisible; the "show" clip ends at alpha 1, so playing it is what reveals the plate
  // with its texts and arrow.
  plate.addComponent<engine::ui::CanvasGroup>().setAlpha(0);
  SceneObject& title = element("Title", plate, {0.5f, 0.5f}, {0, 0}, PLATE_SIZE);
  title.addComponent<engine::ui::Image>().setRaycastTarget(false);
  title.addComponent<TutorialTitle>();
  // Around the plate's middle, Text1 covers -50 to 290 and Text2 covers -285 to -85. The boxes
  // leave a gap of 35 and stay within the plate's half height of 310, so a change to one height or
  // offset has to be checked against the other.
  controller.tutorialText1 = &line(plate, "Text1", 120, 340, fonts::TEXT_BOLD, 88);
  controller.tutorialText2 = &line(plate, "Text2", -185, 200, fonts::TEXT, 80);
  // Hangs below the plate: its centre is 220 under the lower edge and it is 180 high, so its top
  // is 130 units clear of the plate.
  auto& arrow =
      element("Arrow", plate, {0.5f, 0}, {0, -220}, {120, 180}).addComponent<engine::ui::Image>();
  arrow.setRaycastTarget(false);
  controller.tutorialArrow = &arrow;
  auto& animator = plate.addComponent<engine::ui::Animator>();
  animator.setController(plateController());
  controller.animator = &animator;
}

void buildBackButton(SceneObject& canvas, TutorialViewController& controller) {
  // The centre sits 90 + 100 = 190 units right of and below the canvas's top-left corner, so the
  // button's edges keep the full margin.
  SceneObject& object = element("BackButton", canvas, {0, 1},
                                {CORNER_MARGIN + BACK_SIZE / 2, -CORNER_MARGIN - BACK_SIZE / 2},
                                {BACK_SIZE, BACK_SIZE});
  auto& image = object.addComponent<engine::ui::Image>();
  AssetLoader::setSprite(image, sprites::BACK_BUTTON);
  object.addComponent<engine::ui::Button>();
  // A fade of its own: the transition's end would send the player on to a song.
  object.addComponent<BackToMenuButton>().animator = &createSceneFade(canvas);
  controller.backButton = &object;
}

void buildTransition(SceneObject& canvas, TutorialViewController& controller) {
  // The fade has to exist first: the transition component is placed on the fade's own object and
  // listens to its animator. The controller keeps both the animator and the object.
  engine::ui::Animator& fade = createSceneFade(canvas);
  fade.object().addComponent<TutorialSceneTransition>().listenTo(fade);
  controller.transitionAnimator = &fade;
  controller.transition = &fade.object();
}

// Creates a separate object without a parent that carries both the audio source and the player
// driving it. `sourceOut` may be null when the caller does not need the source; otherwise it
// receives a pointer to the component, which stays with the new object.
engine::rhythm::RhythmPlayer& buildPlayer(const char* name, const engine::ClipPtr& clip,
                                          engine::AudioSource** sourceOut) {
  SceneObject& object = SceneObject::create(name);
  auto& source = object.addComponent<engine::AudioSource>();
  source.setClip(clip);
  auto& player = object.addComponent<engine::rhythm::RhythmPlayer>();
  player.setAudioSource(&source);
  if (sourceOut)
    *sourceOut = &source;
  return player;
}

// Intro and loop get a player each, so either can be controlled without touching the other's clip.
// Only the loop's audio source is handed to the controller, which is why the intro passes null.
void buildMusic(TutorialViewController& controller) {
  controller.introClip = engine::AudioClip::load(TutorialViewController::INTRO_CLIP);
  controller.loopClip = engine::AudioClip::load(TutorialViewController::LOOP_CLIP);
  controller.introRhythmPlayer = &buildPlayer("TutorialIntro", controller.introClip, nullptr);
  engine::AudioSource* loopSource = nullptr;
  controller.loopRhythmPlayer = &buildPlayer("TutorialLoop", controller.loopClip, &loopSource);
  controller.loopAudioSource = loopSource;
}

// The holder slides in; "Hand" puts the picture's forearm past the screen's edge; the clips
// move and scale "Hand/Motion" and switch its poses on and off.
void buildHand(TutorialViewController& controller) {
  // Half of the screen's long side in world units, at 100 pixels per unit.
  const float halfHeight = static_cast<float>(AssetLoader::longScreenDimension) * 0.5f / 100;
  SceneObject& cameraObject = SceneObject::create("Hand Camera");
  cameraObject.setLocalPosition({HAND_WORLD_X, 0, -10});
  auto& camera = cameraObject.addComponent<engine::Camera>();
  // Clearing nothing keeps what was drawn before, so the hand appears over the game screen instead
  // of replacing it.
  camera.setClearFlags(engine::CameraClear::NOTHING);
  // An orthographic size must be above zero, so an unset dimension falls back to 9.6, the value a
  // 1920-pixel side gives.
  camera.setOrthographicSize(halfHeight > 0 ? halfHeight : 9.6f);
  camera.setDepth(5);
  controller.handPhoneCamera = &camera;

  SceneObject& holder = SceneObject::create("HandPhoneHolder");
  // Starts 100 units to the right of the hand camera's centre, far outside its view, so the hand
  // is out of sight until the holder is moved.
  holder.setLocalPosition({HAND_WORLD_X + 100, 0, 0});
  SceneObject& hand = SceneObject::create("Hand", &holder);
  SceneObject& motion = SceneObject::create("Motion", &hand);
  Vec2 size{};
  for (const auto& pose : HAND_POSES) {
    SceneObject& object = SceneObject::create(pose[0], &motion);
    auto& sprite = object.addComponent<engine::SpriteRenderer>();
    sprite.setSprite(AssetLoader::createSpriteFromAssetName(pose[1]));
    // The last pose with a picture decides the size used for the offset below. If none has one,
    // the size stays zero and the hand is not shifted.
    if (sprite.sprite())
      size = sprite.sprite()->worldSize();
    // `pose` is a reference into the table, so comparing addresses picks out the first row: the
    // upright hand starts active and the other poses start off.
    object.setActive(&pose == &HAND_POSES[0]);
  }
  // The offset is a fraction of the picture, so it follows the picture's size: one of 10 by 20
  // units moves by -3.6 and 2.4.
  hand.setLocalPosition({size.x * HAND_OFFSET_FRACTION.x, size.y * HAND_OFFSET_FRACTION.y, 0});
  controller.handPhoneHolder = &holder;
  // The animator sits on the holder, so that clip paths such as "Hand/Motion" start from its
  // children.
  controller.handPhoneAnimator = &holder.addComponent<engine::ui::Animator>();
}

void buildTutorialScene() {
  // The host of the deferred steps of the run and the scene.
  SceneObject::create("SingletonSceneObject").addComponent<SingletonSceneObject>();
  // Comes before buildHand, which reads the loader's screen dimension and creates its sprites
  // through it.
  AssetLoader::initialize();
  GameSceneLayout layout = buildGameSceneLayout();
  auto& controller =
      SceneObject::create("TutorialViewController").addComponent<TutorialViewController>();
  controller.currentScene = layout.gameScene;
  controller.mainCamera = layout.mainCamera;
  controller.scrollingFTLEffect = layout.ftlEffect;
  buildMusic(controller);
  buildHand(controller);
  if (SceneObject* canvas = layout.canvas.get()) {
    controller.canvas = canvas;
    buildInstructions(*canvas, controller);
    buildBackButton(*canvas, controller);
    buildTransition(*canvas, controller);
  }
}

}  // namespace

void registerTutorialScene(engine::SceneManager& scenes) {
  scenes.registerScene(scene_names::TUTORIAL_SCENE, buildTutorialScene);
}

}  // namespace game
