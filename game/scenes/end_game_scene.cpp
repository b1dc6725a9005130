/*
 * Builds the results screen in code and defines the two animator controllers it plays.
 * buildEndGame first makes sure CurrentLevel holds a result and readies the assets, then creates
 * the EndGame component and gives it pointers to the widgets as the builders make them. The clips
 * find their targets by child name, so the element names given here and the track paths must
 * match. Canvas children draw in the order they are created, so the scene's fade is made last.
 */
#include "game/scenes/end_game_scene.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/audio_node_library.h"
#include "game/foundation/colors.h"
#include "game/foundation/i18n.h"
#include "game/foundation/ui_colors.h"
#include "game/gameplay/constants.h"
#include "game/menus/back_to_menu_button.h"
#include "game/menus/retry_button.h"
#include "game/menus/scene_fade.h"
#include "game/menus/scene_names.h"
#include "game/menus/widgets/hearts.h"
#include "game/progress/current_level.h"
#include "game/progress/screens/end_game.h"
#include "game/songs/songs.h"
#include "game/visual/background_grid.h"
#include "game_asset_names.h"

namespace game {

namespace {

namespace fonts = asset_names::fonts;
namespace sprites = asset_names::sprites;
using engine::SceneObject;
using engine::ui::AnimatedProperty;
using engine::ui::AnimationClip;
using engine::ui::CurveEase;
using engine::ui::Keyframe;
using engine::ui::RectTransform;
using engine::ui::Text;

// Canvas units of the 2160 × 3840 reference, measured from the top.
constexpr float TITLE_TOP = 330;
constexpr float HEARTS_TOP = 720;
// The blocks stack without touching: the score group runs from 1230 to 1990 (760 high), the
// diamond panel from 2080 to 2680, the wide button from 2800 to 3080 and the side buttons from
// 3280 to 3532. Moving one means rechecking the next.
constexpr float SCORE_TOP = 1230;
constexpr float DIAMONDS_TOP = 2080;
constexpr float X5_TOP = 2800;
constexpr float BUTTONS_TOP = 3280;
constexpr engine::Vec2 BAR_SIZE{1500, 56};
constexpr engine::Vec2 PANEL_SIZE{1500, 600};
constexpr engine::Vec2 WIDE_BUTTON{1000, 280};
constexpr engine::Vec2 SIDE_BUTTON{900, 252};
// The sample result shown when the scene is opened with no song behind it.
constexpr int SAMPLE_HEARTS = 2;
constexpr float SAMPLE_ACCURACY = 0.87f;
constexpr int SAMPLE_DIAMONDS = 12;

RectTransform& place(SceneObject& object, engine::Vec2 anchor, engine::Vec2 size,
                     engine::Vec2 position) {
  auto& rect = RectTransform::of(object);
  rect.setAnchors(anchor, anchor);
  rect.setPivot({0.5f, anchor.y});
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(position);
  return rect;
}

// Hangs the object by its top centre. The y axis points up, so the distance from the parent's top
// is negated: top = 500 becomes y = -500.
SceneObject& element(SceneObject& parent, const char* name, float top, engine::Vec2 size,
                     float x = 0) {
  SceneObject& object = SceneObject::create(name, &parent);
  place(object, {0.5f, 1}, size, {x, -top});
  return object;
}

// The box is 1.4 times the font size high, so a size of 80 gives 112 units. Raycasts are off so
// that a caption leaves the press to the button under it.
Text& label(SceneObject& parent, const char* name, float top, float size, const char* font,
            float width = 2000, float x = 0) {
  auto& text = element(parent, name, top, {width, size * 1.4f}, x).addComponent<Text>();
  text.setFont(font);
  text.setFontSize(size);
  text.setAlignment(Text::Alignment::MIDDLE_CENTER);
  text.setRaycastTarget(false);
  return text;
}

void translated(Text& text, const char* key) {
  text.object().addComponent<i18nText>().id = key;
}

// Pictures ignore the pointer unless asked otherwise; blueButton asks, since its picture is the
// surface that is pressed.
engine::ui::Image& picture(SceneObject& object, const char* name, bool raycast = false) {
  auto& image = object.addComponent<engine::ui::Image>();
  image.setRaycastTarget(raycast);
  AssetLoader::setSprite(image, name);
  return image;
}

engine::ui::Button& blueButton(SceneObject& parent, const char* name, const char* caption,
                               float top, engine::Vec2 size, float x, float captionSize) {
  SceneObject& object = element(parent, name, top, size, x);
  picture(object, sprites::BLUE_BUTTON, true);
  Text& text = label(object, "Caption", 0, captionSize, fonts::TEXT_BOLD, size.x - 160);
  // Replaces the top anchoring that label() gave the caption with a centred box, 160 narrower and
  // 40 lower than the button: 840 × 240 on the wide one.
  place(text.object(), {0.5f, 0.5f}, {size.x - 160, size.y - 40}, {0, 0});
  translated(text, caption);
  return object.addComponent<engine::ui::Button>();
}

// Puts v in both x and y with z at 1, so the same key gives an even scale or, through its first
// component, an alpha.
Keyframe key(float time, float v, CurveEase ease = CurveEase::OUT_QUAD) {
  return {time, {v, v, 1, 0}, ease};
}

// The empty path aims both tracks at the object that holds the animator. Alpha is full at 0.45 s,
// while the scale goes on growing to 1 until 0.6 s. `next` names the clip that follows, and an
// empty one names none.
AnimationClip fadeInClip(const char* name, const char* next) {
  AnimationClip clip;
  clip.name = name;
  clip.length = 0.6f;
  clip.next = next;
  clip.tracks.push_back({"", AnimatedProperty::ALPHA, {key(0, 0), key(0.45f, 1)}});
  clip.tracks.push_back({"", AnimatedProperty::SCALE, {key(0, 0.85f), key(0.6f, 1)}});
  return clip;
}

// Starts and ends at scale 1, so the loop has no jump. The path must stay the name of the accuracy
// label made in buildScore, and the clip's name the one that animate100 gives as its next.
AnimationClip pulseClip() {
  AnimationClip clip;
  clip.name = "pulse100";
  clip.length = 1.2f;
  clip.loop = true;
  clip.tracks.push_back({"Accuracy",
                         AnimatedProperty::SCALE,
                         {key(0, 1), key(0.6f, 1.12f, CurveEase::IN_OUT_QUAD),
                          key(1.2f, 1, CurveEase::IN_OUT_QUAD)}});
  return clip;
}

SceneObject& buildCamera() {
  SceneObject& object = SceneObject::create("Main Camera");
  object.setLocalPosition({0, 0, -10});
  auto& camera = object.addComponent<engine::Camera>();
  const engine::ScreenSize screen = engine::screenSize();
  // Half the longer screen side sets the view, in world units: 2160 × 3840 gives 1920 /
  // PIXELS_PER_UNIT. The same two sides swapped give the same size.
  camera.setOrthographicSize(static_cast<float>(std::max(screen.width, screen.height)) * 0.5f /
                             engine::PIXELS_PER_UNIT);
  camera.setBackgroundColor(Colors::sceneBackground());
  return object;
}

// Opened by name for review, the screen has no result behind it: it shows a sample one.
void fillSampleResultIfNone() {
  // A song id stands for a waiting result, so a real one is left untouched. The sample sets the id
  // too, and so counts as a result from then on.
  if (!CurrentLevel::songId.empty())
    return;
  Songs::initializeSynchronously();
  CurrentLevel::songId = Constants::SHORT_SONG_1;
  // If the song is not found, the title and artist keep their earlier values, while the hearts,
  // accuracy and diamonds are still filled in.
  if (const SongData* song = Songs::getSongDataBySongId(CurrentLevel::songId)) {
    CurrentLevel::song = song->songName;
    CurrentLevel::artist = song->artist;
  }
  CurrentLevel::hearts = SAMPLE_HEARTS;
  CurrentLevel::accuracy = SAMPLE_ACCURACY;
  CurrentLevel::diamonds = SAMPLE_DIAMONDS;
  engine::log("EndGame: no result waiting; showing a sample result of " + CurrentLevel::songId);
}

// Positions are relative to the group: the accuracy label takes 110 to 474 (260 × 1.4 = 364 high),
// the bar starts at 500, and the best score ends at 732 of the group's 760.
void buildScore(SceneObject& canvas, EndGame& endGame) {
  SceneObject& group = element(canvas, "Score", SCORE_TOP, {2000, 760});
  group.addComponent<engine::ui::CanvasGroup>();
  Text& caption = label(group, "AccuracyCaption", 0, 80, fonts::TEXT_BOLD);
  caption.setColor(UIColors::alpha(UIColors::white, 0.6f));
  translated(caption, asset_names::scene_texts::ACCURACY);
  endGame.accuracy = &label(group, "Accuracy", 110, 260, fonts::TEXT_BOLD);
  SceneObject& bar = element(group, "AccuracyBar", 500, BAR_SIZE);
  bar.addComponent<engine::ui::Image>().setColor(UIColors::alpha(UIColors::white, 0.15f));
  // A sibling over the track, drawn after it.
  SceneObject& fill = element(group, "AccuracyFill", 500, BAR_SIZE);
  auto& fillImage = fill.addComponent<engine::ui::Image>();
  fillImage.setType(engine::ui::Image::Type::FILLED);
  fillImage.setFillMethod(engine::ui::Image::FillMethod::HORIZONTAL);
  fillImage.setFillOrigin(engine::ui::Image::FillOrigin::LEFT);
  fillImage.setRaycastTarget(false);
  endGame.accuracyProgressBar = &fillImage;
  endGame.accuracyProgressBarColor = &fillImage;
  Text& best = label(group, "BestScore", 620, 80, fonts::TEXT_BOLD);
  best.setColor(UIColors::alpha(UIColors::white, 0.85f));
  endGame.bestScore = &best;
  auto& animator = group.addComponent<engine::ui::Animator>();
  animator.setController(endGameScoreAnimatorController());
  endGame.scoreAnimator = &animator;
}

void buildDiamondPanel(SceneObject& canvas, EndGame& endGame) {
  SceneObject& panel = element(canvas, "Diamonds", DIAMONDS_TOP, PANEL_SIZE);
  picture(panel, sprites::PANEL);
  SceneObject& icon = SceneObject::create("DiamondIcon", &panel);
  place(icon, {0.5f, 1}, {280, 280}, {-260, -70});
  picture(icon, sprites::DIAMOND);
  // 600 wide and centred at 180, the box starts at -120, exactly where the icon ends (-260 + 140),
  // so the left-aligned number follows the diamond.
  Text& count = label(panel, "DiamondCount", 90, 170, fonts::PRICE, 600, 180);
  count.setAlignment(Text::Alignment::MIDDLE_LEFT);
  endGame.diamondCount = &count;
  Text& add = label(panel, "DiamondAdd", 40, 100, fonts::PRICE, 400, 520);
  add.setColor(UIColors::pink);
  endGame.diamondAdd = &add;
  Text& text = label(panel, "DiamondText", 400, 90, fonts::TEXT_BOLD, 1400);
  endGame.diamondText = &text;
  // On the panel itself, because the addDiamond tracks look up DiamondIcon, DiamondAdd and
  // DiamondText among its children.
  auto& animator = panel.addComponent<engine::ui::Animator>();
  animator.setController(endGameDiamondsAnimatorController());
  endGame.diamondsAnimator = &animator;
  endGame.diamonds = &panel;
}

void buildButtons(SceneObject& canvas, EndGame& endGame) {
  engine::ui::Button& x5 =
      blueButton(canvas, "X5Button", asset_names::scene_texts::FIVE_TIMES_DIAMONDS, X5_TOP,
                 WIDE_BUTTON, 0, 62);
  x5.onClick.addListener(endGame, [e = &endGame] { e->x5ButtonClicked(); });
  x5.object().setActive(false);  // until the diamond animation ends
  endGame.x5Button = &x5.object();
  engine::ui::Button& retry = blueButton(canvas, "RetryButton", asset_names::scene_texts::RETRY,
                                         BUTTONS_TOP, SIDE_BUTTON, -500, 90);
  engine::ui::Button& menu = blueButton(canvas, "BackToMenuButton", asset_names::scene_texts::MENU,
                                        BUTTONS_TOP, SIDE_BUTTON, 500, 90);
  // Last, so that the fade the two buttons start covers the whole screen.
  engine::ui::Animator& fade = createSceneFade(canvas);
  // Both buttons run the same fade animator, which had to exist before they could be given it.
  auto& retryButton = retry.object().addComponent<RetryButton>();
  retryButton.button = retry.object().getComponent<engine::ui::Image>();
  retryButton.animator = &fade;
  menu.object().addComponent<BackToMenuButton>().animator = &fade;
}

void buildEndGame() {
  // Done before the EndGame component exists, so that it finds a result in CurrentLevel whichever
  // way the scene was opened.
  fillSampleResultIfNone();
  AssetLoader::initialize();
  // First, so that it starts before the hearts widget whose count it sets.
  auto& endGame = SceneObject::create("EndGame").addComponent<EndGame>();
  SceneObject& camera = buildCamera();
  auto& grid = SceneObject::create("BackgroundGrid").addComponent<BackgroundGrid>();
  grid.mainCamera = &camera;
  endGame.bkgGrid = &grid;
  auto& audio = SceneObject::create("SuccessAudio").addComponent<engine::AudioSource>();
  audio.setClip(engine::AudioClip::load(asset_names::sounds::SUCCESS));
  audio.setVolume(AudioNodeLibrary::sfxVolume);  // as loud as the other effects
  endGame.successAudioSource = &audio;

  SceneObject& canvas = SceneObject::create("Canvas");
  canvas.addComponent<engine::ui::Canvas>();
  endGame.songTitle = &label(canvas, "SongTitle", TITLE_TOP, 130, fonts::TEXT_BOLD);
  Text& artist = label(canvas, "SongArtist", TITLE_TOP + 170, 90, fonts::TEXT);
  artist.setColor(UIColors::alpha(UIColors::white, 0.7f));
  endGame.songArtist = &artist;
  Hearts& hearts = createHearts(canvas, 3);
  place(hearts.object(), {0.5f, 1}, RectTransform::of(hearts.object()).sizeDelta(),
        {0, -HEARTS_TOP});
  endGame.hearts = &hearts.object();
  buildScore(canvas, endGame);
  buildDiamondPanel(canvas, endGame);
  buildButtons(canvas, endGame);
}

}  // namespace

// Built on the first call and shared by later ones, hence const.
std::shared_ptr<const engine::ui::AnimatorController> endGameScoreAnimatorController() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::ui::AnimatorController>();
    c->clips = {fadeInClip("animate", ""), fadeInClip("animate100", "pulse100"), pulseClip()};
    return c;
  }();
  return controller;
}

std::shared_ptr<const engine::ui::AnimatorController> endGameDiamondsAnimatorController() {
  static const auto controller = [] {
    AnimationClip clip;
    clip.name = "addDiamond";
    clip.length = 1;
    // Both texts share this curve: in by 0.15 s, held at full until 0.7 s, gone at 1 s.
    const std::vector<Keyframe> fade{{0, {0}}, key(0.15f, 1), {0.7f, {1}}, key(1, 0)};
    clip.tracks.push_back({"DiamondAdd", AnimatedProperty::ALPHA, fade});
    clip.tracks.push_back({"DiamondText", AnimatedProperty::ALPHA, fade});
    clip.tracks.push_back(
        {"DiamondAdd", AnimatedProperty::SCALE, {key(0, 0.6f), key(0.2f, 1.15f), key(0.4f, 1)}});
    clip.tracks.push_back({"DiamondIcon",
                           AnimatedProperty::SCALE,
                           {key(0, 1), key(0.85f, 1), key(0.92f, 1.15f), key(1, 1)}});
    // Fires at the clip's full length of 1 s, when both texts have faded out and the icon's bump,
    // which starts at 0.85 s, is back at scale 1.
    clip.events.push_back({1, EndGame::ADD_DIAMOND_EVENT});
    auto c = std::make_shared<engine::ui::AnimatorController>();
    c->clips = {clip};
    return c;
  }();
  return controller;
}

void registerEndGameScene(engine::SceneManager& scenes) {
  scenes.registerScene(scene_names::END_GAME, buildEndGame);
}

}  // namespace game
