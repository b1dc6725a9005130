/*
 * Builds what a song is played on: the main camera with its masks, the background grid, the speed
 * streaks with a camera of their own, and the canvas with the song's texts, hearts and results.
 * Pieces that refer to others are made after them, so the GameScene component comes last and is
 * given the finished parts. The returned layout points at the main pieces so that the caller can
 * wire them further.
 */
#include "game/scenes/game_scene_layout.h"

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/asset_loader.h"
#include "game/gameplay/judge/heart_in_game_display.h"
#include "game/gameplay/judge/motion_control_results.h"
#include "game/visual/background_grid.h"
#include "game/visual/game_scene.h"
#include "game/visual/main_camera.h"
#include "game/visual/main_camera_render_effects.h"
#include "game/visual/scrolling_ftl_effect.h"
#include "game_asset_names.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::ui::RectTransform;

// Canvas units of the 2160 × 3840 reference.
constexpr float TITLE_TOP = 150;
// The artist line starts at 300 and is 112 high (80 × 1.4), so it ends at 412.
constexpr float HEARTS_TOP = 500;  // below the artist line
constexpr float RESULTS_CENTRE_Y = 250;
// The render layer that only the streaks' camera sees.
constexpr int STREAKS_LAYER = 1;
// 1 << 1 is 2: the main camera's mask has all bits but that one and the streaks' camera has just
// that one, so no layer is drawn by both.
constexpr std::uint32_t STREAKS_LAYER_BIT = 1u << STREAKS_LAYER;

MainCamera& buildMainCamera() {
  SceneObject& object = SceneObject::create("Main Camera");
  object.setLocalPosition({0, 0, -10});
  auto& camera = object.addComponent<engine::Camera>();
  camera.setBackgroundColor({0, 0, 0, 1});
  camera.setCullingMask(~STREAKS_LAYER_BIT);
  auto& mainCamera = object.addComponent<MainCamera>();
  mainCamera.mainCamera = &camera;
  object.addComponent<MainCameraRenderEffects>().mainCamera = &camera;
  // The masks are children of the camera, so they move with it, and they use different stencil
  // bits so that one can be tested without the other.
  auto mask = [&](const char* name, std::uint8_t bit) {
    SceneObject& maskObject = SceneObject::create(name, &object);
    maskObject.addComponent<engine::SpriteMask>().setStencilBit(bit);
    return maskObject.ref();
  };
  mainCamera.maskSpriteObject = mask("Mask", 1);
  mainCamera.halfMaskSpriteObject = mask("HalfMask", 2);
  return mainCamera;
}

// Streaks fly down past the player from above, seen by a camera of their own drawn over the
// world, so the bloom of the main camera does not smear them.
ScrollingFTLEffect& buildSpeedStreaks() {
  SceneObject& cameraObject = SceneObject::create("Particles Camera");
  cameraObject.setLocalPosition({0, 0, -10});
  auto& camera = cameraObject.addComponent<engine::Camera>();
  // Clearing nothing keeps the world already drawn, and depth 1 puts this camera after the main
  // one, whose depth is left at its default.
  camera.setClearFlags(engine::CameraClear::NOTHING);
  camera.setDepth(1);
  camera.setCullingMask(STREAKS_LAYER_BIT);
  SceneObject& streaks = SceneObject::create("SpeedStreaks");
  streaks.setLocalPosition({0, 12, 0});
  streaks.setLocalEulerAngles({0, 0, 180});
  auto& particles = streaks.addComponent<engine::ParticleSystem>();
  particles.setRenderLayer(STREAKS_LAYER);
  engine::ParticleSettings& s = particles.settings();
  // Neither looping nor playing on waking, the system emits nothing until something starts it.
  s.looping = false;
  s.playOnAwake = false;
  s.shape = engine::ParticleShape::CONE;
  s.coneAngle = 20;
  s.radius = 5;
  s.startLifetime = 0.6f;
  s.startSize = 0.04f;
  // With a lifetime of 0.6 s, 120 a second levels out at about 72 streaks alive.
  s.emissionRate = 120;
  s.renderMode = engine::ParticleRenderMode::STRETCHED;
  s.startColor = {0.85f, 0.9f, 1, 0.8f};
  auto& ftl = streaks.addComponent<ScrollingFTLEffect>();
  ftl.particlesCamera = &cameraObject;
  ftl.particlesSystem = &streaks;
  return ftl;
}

// Keeps the element's top edge `top` units below the parent's top; y points up, hence the minus.
// Pivot and anchor must both be at the top, or a change of size would shift that edge.
RectTransform& topElement(SceneObject& object, float top, engine::Vec2 size) {
  auto& rect = RectTransform::of(object);
  rect.setAnchors({0.5f, 1}, {0.5f, 1});
  rect.setPivot({0.5f, 1});
  rect.setSizeDelta(size);
  rect.setAnchoredPosition({0, -top});
  return rect;
}

engine::ui::Text& label(SceneObject& parent, const char* name, float top, float size,
                        const char* font) {
  SceneObject& object = SceneObject::create(name, &parent);
  topElement(object, top, {2000, size * 1.4f});
  auto& text = object.addComponent<engine::ui::Text>();
  text.setFont(font);
  text.setFontSize(size);
  text.setAlignment(engine::ui::Text::Alignment::MIDDLE_CENTER);
  text.setColor({1, 1, 1, 0.85f});
  return text;
}

engine::ui::Image& whitePanel(SceneObject& canvas) {
  SceneObject& object = SceneObject::create("WhitePanel", &canvas);
  auto& rect = RectTransform::of(object);
  rect.setAnchors({0, 0}, {1, 1});
  rect.setSizeDelta({0, 0});
  auto& image = object.addComponent<engine::ui::Image>();
  image.setRaycastTarget(false);
  object.setActive(false);
  return image;
}

}  // namespace

GameSceneLayout buildGameSceneLayout() {
  GameSceneLayout layout;
  // The dots' atlas is loaded before the first dot appears.
  SceneObject::create("AssetLoader").addComponent<AssetLoaderInitializer>();
  // The grid and GameScene hold the camera's object, so it is made before them.
  MainCamera& mainCamera = buildMainCamera();
  layout.mainCamera = &mainCamera;
  SceneObject& gridObject = SceneObject::create("BackgroundGrid");
  auto& grid = gridObject.addComponent<BackgroundGrid>();
  grid.mainCamera = &mainCamera.object();
  layout.ftlEffect = &buildSpeedStreaks();

  SceneObject& canvas = SceneObject::create("Canvas");
  canvas.addComponent<engine::ui::Canvas>();
  layout.canvas = &canvas;
  engine::ui::Text& title =
      label(canvas, "SongTitle", TITLE_TOP, 110, asset_names::fonts::TEXT_BOLD);
  engine::ui::Text& artist =
      label(canvas, "SongArtist", TITLE_TOP + 150, 80, asset_names::fonts::TEXT);
  HeartInGameDisplay& hearts = createHeartInGameDisplay(canvas);
  // Reads the size the display was made with and sets the same one again, so just its anchoring
  // and position change.
  topElement(hearts.object(), HEARTS_TOP, RectTransform::of(hearts.object()).sizeDelta());
  layout.hearts = &hearts;
  MotionControlResults& results = createMotionControlResults(canvas);
  RectTransform::of(results.object()).setAnchoredPosition({0, RESULTS_CENTRE_Y});
  layout.motionControlResults = &results;
  // Added after the texts, hearts and results, so it covers them when shown; what the caller adds
  // to the canvas later draws over it.
  engine::ui::Image& white = whitePanel(canvas);

  auto& scene = SceneObject::create("GameScene").addComponent<GameScene>();
  scene.bkgGrid = &grid;
  scene.mainCamera = &mainCamera.object();
  scene.mainCanvas = &canvas;
  scene.whitePanel = &white;
  scene.motionControlResults = &results.object();
  scene.songTitle = &title;
  scene.songArtist = &artist;
  layout.gameScene = &scene;
  return layout;
}

}  // namespace game
