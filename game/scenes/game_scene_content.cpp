#include "game/scenes/game_scene_content.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/object_templates.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"
#include "engine/rhythm/rhythm_analyzer.h"
#include "engine/rhythm/rhythm_event_provider.h"
#include "engine/rhythm/rhythm_player.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/circular_progress_bar.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/foundation/singleton_scene_object.h"
#include "game/foundation/ui_colors.h"
#include "game/gameplay/controller/game_view_controller.h"
#include "game/menus/exit_button.h"
#include "game/menus/game_scene_transition.h"
#include "game/menus/scene_fade.h"
#include "game/menus/scene_names.h"
#include "game/menus/widgets/picture_widgets.h"
#include "game/progress/screens/game_over_screen.h"
#include "game/scenes/game_over_templates.h"
#include "game/scenes/game_scene_layout.h"
#include "game_asset_names.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::ui::RectTransform;

// Canvas units of the 2160 × 3840 reference.
constexpr float CORNER_MARGIN = 90;
constexpr float RING_SIZE = 330;
constexpr float EXIT_SIZE = 200;
constexpr Vec2 DIAMONDS_SIZE{260, 260};
constexpr Vec2 DIAMOND_SIZE{200, 200};
constexpr float DIAMOND_RISE = 260;
constexpr float DIAMOND_SECONDS = 1.1f;

// An element at the top `corner` (0 left, 1 right) of its parent, its top edge `down` below
// the parent's. Centred on its own middle, which the ring's stretched children follow.
SceneObject& cornerElement(const char* name, SceneObject& parent, float corner, float down,
                           Vec2 size) {
  SceneObject& object = SceneObject::create(name, &parent);
  auto& rect = RectTransform::of(object);
  rect.setAnchors({corner, 1}, {corner, 1});
  rect.setSizeDelta(size);
  const float inward = CORNER_MARGIN + size.x / 2;
  rect.setAnchoredPosition({corner == 0 ? inward : -inward, -down - size.y / 2});
  return object;
}

// The judge fills the accuracy ring; its centre shows the same value as a percentage. Styled
// when it starts: in a scene loaded in the background the ring's parts exist only from then.
class AccuracyRing final : public engine::Component {
 public:
  explicit AccuracyRing(engine::ui::CircularProgressBar& bar) : bar_(&bar) {}

 protected:
  void start() override {
    if (!bar_)
      return;
    bar_->ring().setColor(UIColors::green);
    bar_->background().setColor({1, 1, 1, 0.15f});
    bar_->label().setFont(asset_names::fonts::TEXT_BOLD);
    bar_->label().setFontSize(RING_SIZE * 0.22f);
  }
  void update() override {
    if (!bar_ || static_cast<int>(bar_->value()) == shown_)
      return;
    shown_ = static_cast<int>(bar_->value());
    bar_->setText(std::to_string(shown_) + "%");
  }

 private:
  engine::Ref<engine::ui::CircularProgressBar> bar_;
  int shown_ = -1;
};

engine::ParticleSystem& buildFireworks(const char* name, engine::Color color) {
  SceneObject& object = SceneObject::create(name);
  object.setLocalPosition({0, 0, -1});
  auto& particles = object.addComponent<engine::ParticleSystem>();
  engine::ParticleSettings& s = particles.settings();
  s.playOnAwake = false;
  s.duration = 0.9f;
  s.emissionRate = 0;
  s.bursts = {{.time = 0, .count = 70}, {.time = 0.45f, .count = 50}};
  s.startLifetime = 1.1f;
  s.startSpeed = 1.6f;
  s.startSize = 0.05f;
  s.startColor = color;
  s.shape = engine::ParticleShape::SPHERE;
  object.setActive(false);
  return particles;
}

// The song's clip plays through the source; the analyser fills the player's data, and the
// event provider raises its beats and values as the music passes them.
void buildMusic(GameViewController& controller) {
  SceneObject& music = SceneObject::create("Music");
  auto& source = music.addComponent<engine::AudioSource>();
  auto& player = music.addComponent<engine::rhythm::RhythmPlayer>();
  player.setAudioSource(&source);
  auto& events = music.addComponent<engine::rhythm::RhythmEventProvider>();
  events.setPlayer(&player);
  controller.musicAudioSource = &source;
  controller.rhythmPlayer = &player;
  controller.eventProvider = &events;
  controller.rhythmAnalyzer = &music.addComponent<engine::rhythm::RhythmAnalyzer>();
}

void buildExitButton(SceneObject& canvas, engine::ui::Animator& fade) {
  SceneObject& object =
      cornerElement("ExitButton", canvas, 0, CORNER_MARGIN, {EXIT_SIZE, EXIT_SIZE});
  auto& image = object.addComponent<engine::ui::Image>();
  object.addComponent<engine::ui::Button>();
  auto& exit = object.addComponent<ExitButton>();
  exit.button = &image;
  exit.animator = &fade;
}

// Runs its build when it wakes. The overlay's builder styles the countdown ring, whose parts
// exist only once the ring has woken: in a scene loaded in the background, at its activation.
class BuildOnWake final : public engine::Component {
 public:
  explicit BuildOnWake(std::function<void()> build) : build_(std::move(build)) {}

 protected:
  void awake() override { build_(); }

 private:
  std::function<void()> build_;
};

// Over everything else on the canvas: the overlay, then the fades. The transition's fade ends
// in "AdScene"; the exit button has a fade of its own, whose end goes nowhere.
void buildOverlays(SceneObject& canvas, GameViewController& controller) {
  controller.gameOverScreen = createGameOverOverlay(canvas);
  engine::ui::Animator& transition = createSceneFade(canvas);
  transition.object().addComponent<GameSceneTransition>().listenTo(transition);
  controller.transitionAnimator = &transition;
  buildExitButton(canvas, createSceneFade(canvas));
}

void buildCanvas(SceneObject& canvas, GameViewController& controller) {
  controller.uiCanvas = &canvas.addComponent<engine::ui::CanvasGroup>();
  SceneObject& ring = cornerElement("Accuracy", canvas, 1, CORNER_MARGIN, {RING_SIZE, RING_SIZE});
  auto& bar = ring.addComponent<engine::ui::CircularProgressBar>();
  bar.setValue(100);
  ring.addComponent<AccuracyRing>(bar);
  controller.accuracyProgressBar = &bar;
  controller.diamondsDisplay =
      &cornerElement("Diamonds", canvas, 1, CORNER_MARGIN * 2 + RING_SIZE, DIAMONDS_SIZE);
}

void buildGameScene() {
  // The host of the deferred steps: the judge's game over and level complete, the overlay's.
  SceneObject::create("SingletonSceneObject").addComponent<SingletonSceneObject>();
  GameSceneLayout layout = buildGameSceneLayout();
  auto& controller = SceneObject::create("GameViewController").addComponent<GameViewController>();
  controller.currentScene = layout.gameScene;
  controller.mainCamera = layout.mainCamera;
  controller.scrollingFTLEffect = layout.ftlEffect;
  controller.heartDisplay = layout.hearts;
  controller.fireworksLeft = &buildFireworks("FireworksLeft", {1, 0.8f, 0.35f, 1});
  controller.fireworksRight = &buildFireworks("FireworksRight", {0.45f, 0.85f, 1, 1});
  buildMusic(controller);
  if (SceneObject* canvas = layout.canvas.get()) {
    buildCanvas(*canvas, controller);
    const engine::Ref<GameViewController> wired(&controller);
    canvas->addComponent<BuildOnWake>([canvas, wired] {
      if (wired)
        buildOverlays(*canvas, *wired);
    });
  }
}

// The caught diamond pops up in the display, rises and fades, then goes.
SceneObject& buildInGameDiamond(SceneObject* parent) {
  SceneObject& object =
      parent ? SceneObject::create("InGameDiamond", parent) : SceneObject::create("InGameDiamond");
  RectTransform& rect = RectTransform::of(object);
  rect.setSizeDelta(DIAMOND_SIZE);
  auto& image = object.addComponent<engine::ui::Image>();
  image.setRaycastTarget(false);
  object.addComponent<InGameDiamond>();
  object.setLocalScale({0, 0, 1});
  engine::tween::localScale(object, {1, 1, 1}, 0.25f).setEase(engine::Ease::OUT_BACK);
  engine::ui::anchoredMoveTo(rect, {0, DIAMOND_RISE}, DIAMOND_SECONDS).setDelay(0.25f);
  engine::ui::fadeTo(image, 0, DIAMOND_SECONDS / 2).setDelay(0.25f + DIAMOND_SECONDS / 2);
  object.destroy(0.25 + DIAMOND_SECONDS);
  return object;
}

}  // namespace

void registerGameScene(engine::SceneManager& scenes) {
  scenes.registerScene(scene_names::GAME_SCENE, buildGameScene);
}

void registerInGameDiamondTemplate(engine::ObjectTemplates& templates) {
  templates.registerTemplate(IN_GAME_DIAMOND_TEMPLATE, buildInGameDiamond);
}

}  // namespace game
