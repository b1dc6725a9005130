/*
 * Builds and animates a layered backdrop. setup() hangs two gradients on the camera, then lays out
 * noise, stars and dots tiles under a root each, and last prepares paused rainbow tweens for the
 * gradients. The order matters: the random flip is drawn before the gradients and dot tiles that
 * use it, and the noise layer comes first because its tile width spaces all three layers.
 * Afterwards the fades, zoom, breathing and scrolling work on those same objects, and rainbowMode
 * decides whether segment colours or the rainbow own the gradients.
 */
#include "game/visual/background_grid.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/asset_classes.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/colors.h"
#include "game/gameplay/constants.h"
#include "game/visual/planes.h"
#include "game_asset_names.h"

namespace game {

namespace {

namespace atlases = asset_names::atlases;

// The rainbow of the song's last section.
constexpr engine::Color DARK_GREEN{0.3f, 0.6f, 0.3f, 1};
constexpr engine::Color LILAC{0.8f, 0.5f, 0.9f, 1};
constexpr engine::Color SKY_BLUE{0.35f, 0.65f, 0.95f, 1};
constexpr engine::Color YELLOW{0.9f, 0.9f, 0.35f, 1};
constexpr engine::Color MINT{0.3f, 0.85f, 0.55f, 1};
constexpr engine::Color ORCHID{0.8f, 0.45f, 0.8f, 1};

// How much of the gradient picture may show, per reference screen; others use the default.
constexpr int DEFAULT_USABLE_WIDTH = 80;
constexpr int DEFAULT_USABLE_HEIGHT = 60;

// Each row gives a screen's asset subfolder, then the usable percent of the picture's width and of
// its height. sizeGradients() looks the row up by subfolder name; a smaller percentage makes the
// gradient larger.
std::vector<GradientRatio> usableAreas() {
  return {{std::string(SUBFOLDER_IPHONE_5), 90, 65},
          {std::string(SUBFOLDER_IPHONE_6), 90, 70},
          {std::string(SUBFOLDER_IPHONE_6_PLUS), 95, 90},
          {std::string(SUBFOLDER_IPHONE_X), 90, 68},
          {std::string(SUBFOLDER_IPAD_PRO_12), 85, 75}};
}

// The layer tiles' names inside their atlases: "<base>-<reference screen>-<1..3>".
constexpr char NOISE_BASE[] = "noise";
constexpr char STARS_BASE[] = "stars";
constexpr char DOTS_BASE[] = "dots";

float longSide() {
  return static_cast<float>(AssetLoader::longScreenDimension);
}

float shortSide() {
  return static_cast<float>(AssetLoader::shortScreenDimension);
}

// Null when the object is gone or carries no sprite renderer, so callers test the result before
// each use.
engine::SpriteRenderer* spriteOf(const engine::Ref<engine::SceneObject>& handle) {
  engine::SceneObject* object = handle.get();
  return object ? object->getComponent<engine::SpriteRenderer>() : nullptr;
}

std::shared_ptr<engine::SpriteAtlas> loadAtlas(const char* name) {
  return engine::SpriteAtlas::load(AssetLoader::baseFolder + AssetLoader::assetSubfolderName + "/" +
                                   name);
}

// Pictures are numbered from 1 while slots count from 0, so slot 0 holds the name ending in "-1".
// With no atlas all three slots stay null, which textureScale() and buildLayer() accept.
BackgroundGrid::Sprites layerSprites(const engine::SpriteAtlas* atlas, const char* base) {
  BackgroundGrid::Sprites sprites;
  for (std::size_t k = 0; atlas && k < sprites.size(); ++k) {
    sprites[k] = atlas->sprite(std::string(base) + "-" + AssetLoader::assetSubfolderName + "-" +
                               std::to_string(k + 1));
  }
  return sprites;
}

/// A tile covers half the screen's long side (or its short side, if that asks for more).
float textureScale(const std::shared_ptr<const engine::Sprite>& sprite, float fallback) {
  // A missing or empty picture keeps the fallback, which also keeps the divisions below away from
  // zero.
  if (!sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0)
    return fallback;
  // For a 1920 by 1080 screen and a 480 by 480 picture this is max(2, 1.125) = 2. Taking the
  // larger ratio means that neither side falls short of its half.
  return std::max(longSide() * 0.5f / sprite->rect.width, shortSide() * 0.5f / sprite->rect.height);
}

// The loops are built paused and kept; rewinding makes them begin on their first colour, the one
// their ramp has just reached.
void restart(engine::TweenHandle& animation) {
  animation.pause();
  animation.rewind();
  animation.play();
}

/// An endless, paused cycle of the gradient's colour through `colors`, `seconds` a step.
engine::Sequence colourLoop(const engine::Ref<engine::SceneObject>& gradient,
                            const std::array<engine::Color, 4>& colors, float seconds) {
  engine::SceneObject* target = gradient.get();
  engine::SpriteRenderer* renderer = spriteOf(gradient);
  if (!target || !renderer)
    return {};
  engine::Sequence loop = engine::tween::sequence().setTarget(*target);
  // Four colours make three steps. Both callers repeat the first colour at the end, so the jump
  // back to the start of the cycle does not show.
  for (std::size_t i = 0; i + 1 < colors.size(); ++i) {
    // The setter holds a bare renderer pointer, so the tween must not outlive the gradient object
    // it names as its target.
    loop.append(engine::tween::to(colors[i], colors[i + 1], seconds,
                                  [renderer](engine::Color c) { renderer->setColor(c); })
                    .setTarget(*target)
                    .setEase(engine::Ease::LINEAR));
  }
  loop.setLoops(-1).setAutoKill(false);
  // It waits here until the matching ramp completes and restarts it.
  loop.pause();
  return loop;
}

}  // namespace

/// How one layer's tiles look (the layers differ only in these).
struct BackgroundGrid::TileLook {
  const char* name;
  // A pointer to member, because these looks are shared constants and cannot name one instance's
  // root; makeTile() resolves it through this.
  engine::Ref<engine::SceneObject> BackgroundGrid::*root;
  float alpha;
  const char* sortingLayer;
  bool mirrored;      ///< follows gradientFlip
  bool fromTemplate;  ///< an instance of noiseTileTemplate
};

const BackgroundGrid::TileLook BackgroundGrid::NOISE_LOOK{"NoiseTile",
                                                          &BackgroundGrid::backgroundNoiseRoot,
                                                          Constants::BACKGROUND_NOISE_ALPHA_MAX,
                                                          "Noise",
                                                          false,
                                                          true};
const BackgroundGrid::TileLook BackgroundGrid::STARS_LOOK{"StarsTile",
                                                          &BackgroundGrid::backgroundStarsRoot,
                                                          Constants::BACKGROUND_STARS_ALPHA_MAX,
                                                          "Stars",
                                                          false,
                                                          false};
const BackgroundGrid::TileLook BackgroundGrid::DOTS_LOOK{"DotsTile",
                                                         &BackgroundGrid::backgroundDotsRoot,
                                                         Constants::BACKGROUND_DOTS_ALPHA_MAX,
                                                         "Dots",
                                                         true,
                                                         false};

// setup() makes the same call itself, so it need not wait for start().
void BackgroundGrid::start() {
  AssetLoader::initialize();
}

void BackgroundGrid::setup() {
  // Either part being alive counts as built. Building again would overwrite the handles and leave
  // the first gradients and tiles in the scene with nothing here to move them.
  if (bottomGradient.alive() || noiseTiles.center.alive()) {
    engine::log("BackgroundGrid.setup() ran already in this scene; the backdrop is kept as it is");
    return;
  }
  // Must come before the screen sizes and the asset subfolder are read below.
  AssetLoader::initialize();
  // With the origin at mid-screen and 100 pixels to a unit, a long side of 1920 puts the bottom
  // edge at -9.6. scrollDownByOffset() recycles rows against this value.
  screenBottomOffset = -static_cast<float>(AssetLoader::longScreenDimension / 2) / 100;
  object().setPosition({});
  // The integer range leaves out its upper bound, so the draw is 0 or 1 and the flip has two
  // outcomes. It must be settled before sizeGradients() and makeTile() read it.
  gradientFlip = engine::random().range(0, 2) == 0 ? 1.0f : -1.0f;
  gradientAtlas = loadAtlas(atlases::GRADIENT_SPRITES);
  buildGradients();
  sizeGradients();
  // A shuffle in place: each position swaps with itself or a later one, so no index is lost or
  // doubled. Draws of 2, 1 and 2 turn {0, 1, 2} into {2, 1, 0}. All three layers share the
  // resulting order.
  std::array<int, 3> order{0, 1, 2};
  for (int i = 0; i < 3; ++i)
    std::swap(order[static_cast<std::size_t>(i)],
              order[static_cast<std::size_t>(engine::random().range(i, 3))]);
  loadLayerSprites();
  buildLayers(order);
  // The top gradient was given its scheme colour as it came, so this is what brings its alpha to
  // 1.
  setAlpha(1);
  prepareRainbow();
}

void BackgroundGrid::buildGradients() {
  if (!mainCamera.alive())
    engine::log("BackgroundGrid.setup(): no main camera; the gradients stay in the world");
  bottomGradient = &makeGradient("BottomGradient", AssetLoader::backgroundBottomGradientFilename(),
                                 Colors::particleSystemColor2(ColorScheme::COLOR_GREEN)
                                     .withAlpha(Constants::BACKGROUND_BOTTOM_GRADIENT_ALPHA_MAX));
  topGradient = &makeGradient("TopGradient", AssetLoader::backgroundTopGradientFilename(),
                              Colors::particleSystemColor(ColorScheme::COLOR_GREEN));
}

engine::SceneObject& BackgroundGrid::makeGradient(const char* name, const std::string& spriteName,
                                                  engine::Color color) {
  engine::SceneObject& gradient = engine::SceneObject::create(name);
  gradient.setPosition({0, 0, Planes::gradientPlane_BlendingAlpha()});
  auto& renderer = gradient.addComponent<engine::SpriteRenderer>();
  // Parenting comes before the turn below, which is a local angle and so is measured against the
  // camera.
  if (engine::SceneObject* camera = mainCamera.get())
    gradient.setParent(camera, true);
  // The pictures are landscape: upright on a portrait screen.
  if (Constants::PORTRAIT_MODE)
    gradient.setLocalEulerAngles({0, 0, 90});
  // Without the atlas the renderer stays without a picture, and sizeGradients() then leaves the
  // scale alone.
  renderer.setSprite(gradientAtlas ? gradientAtlas->sprite(spriteName) : nullptr);
  renderer.setColor(color);
  renderer.setSortingLayer("Gradients");
  return gradient;
}

// Only the bottom gradient's picture is measured and the resulting scale goes to both gradients,
// so the two pictures need to be the same size for the top one to fit as well.
void BackgroundGrid::sizeGradients() {
  gradientRatios = usableAreas();
  engine::SpriteRenderer* renderer = bottomSprite();
  if (!renderer || !renderer->sprite())
    return;
  const int w = static_cast<int>(renderer->sprite()->rect.width);
  const int h = static_cast<int>(renderer->sprite()->rect.height);
  const auto row = std::find_if(gradientRatios.begin(), gradientRatios.end(), [](const auto& r) {
    return r.subfolderName == AssetLoader::assetSubfolderName;
  });
  const bool known = row != gradientRatios.end();
  // Multiplying before dividing matters in whole numbers: 1000 * 90 / 100 is 900, while 90 / 100
  // on its own would be 0.
  const int usableWidth = w * (known ? row->wUsablePercent : DEFAULT_USABLE_WIDTH) / 100;
  const int usableHeight = h * (known ? row->hUsablePercent : DEFAULT_USABLE_HEIGHT) / 100;
  // A picture one pixel wide at 80 percent rounds down to 0, which would be a division by zero
  // below.
  if (usableWidth <= 0 || usableHeight <= 0) {
    engine::log("BackgroundGrid.setup(): the gradient picture is " + std::to_string(w) + "x" +
                std::to_string(h) + " pixels, too small to size; the gradients keep scale 1");
    return;
  }
  // The larger ratio makes the usable part cover both sides. On a 1920 by 1080 screen with 960 by
  // 600 usable pixels it is max(2, 1.8) = 2. The picture's width is matched to the screen's long
  // side.
  gradientRatio = std::max(longSide() / static_cast<float>(usableWidth),
                           shortSide() / static_cast<float>(usableHeight));
  // The flip mirrors the gradients left to right on screen: in portrait the picture is turned a
  // quarter, so that is its own y axis.
  const float flip = gradientFlip * gradientRatio;
  const engine::Vec3 scale = Constants::PORTRAIT_MODE ? engine::Vec3{gradientRatio, flip, 1}
                                                      : engine::Vec3{flip, gradientRatio, 1};
  for (const auto* gradient : {&bottomGradient, &topGradient}) {
    if (engine::SceneObject* object = gradient->get())
      object->setLocalScale(scale);
  }
}

void BackgroundGrid::loadLayerSprites() {
  noiseAtlas = loadAtlas(atlases::BACKGROUND_NOISE_SPRITES);
  starsAtlas = loadAtlas(atlases::BACKGROUND_STARS_SPRITES);
  dotsAtlas = loadAtlas(atlases::BACKGROUND_DOTS_SPRITES);
  noiseSprites = layerSprites(noiseAtlas.get(), NOISE_BASE);
  starsSprites = layerSprites(starsAtlas.get(), STARS_BASE);
  dotsSprites = layerSprites(dotsAtlas.get(), DOTS_BASE);
}

void BackgroundGrid::buildLayers(const std::array<int, 3>& order) {
  // The roots must exist before any tile is made, because makeTile() parents each tile to its
  // layer's root.
  auto makeRoot = [this](const char* name, float z) -> engine::SceneObject& {
    engine::SceneObject& root = engine::SceneObject::create(name, &object());
    root.setPosition({0, 0, z});
    return root;
  };
  backgroundNoiseRoot = &makeRoot("BackgroundNoiseRoot", Planes::noisePlane_BlendingMultiply());
  // Dots and stars share one depth; their tiles' sorting layers are what tell them apart.
  backgroundDotsRoot = &makeRoot("BackgroundDotsRoot", Planes::starsPlane_BlendingAlpha());
  backgroundStarsRoot = &makeRoot("BackgroundStarsRoot", Planes::starsPlane_BlendingAlpha());

  const auto noiseCentre =
      buildLayer(noiseTiles, noiseSprites, noiseTextureScale, NOISE_LOOK, order);
  // Spacing equals the width of a scaled noise tile, so neighbours meet edge to edge: 480 pixels
  // at scale 2 give 960, then divided by the pixels per unit. Without a noise picture tileOffset
  // keeps its earlier value.
  if (noiseCentre)
    tileOffset = noiseTextureScale * noiseCentre->rect.width / engine::PIXELS_PER_UNIT;
  buildLayer(starsTiles, starsSprites, starsTextureScale, STARS_LOOK, order);
  buildLayer(dotsTiles, dotsSprites, dotsTextureScale, DOTS_LOOK, order);
  // Placing waits until here because stars and dots use the noise layer's spacing too, not their
  // own widths.
  for (auto* layer : {&noiseTiles, &starsTiles, &dotsTiles})
    layer->place(tileOffset);
}

std::shared_ptr<const engine::Sprite> BackgroundGrid::buildLayer(BackgroundTileLayer& layer,
                                                                 const Sprites& sprites,
                                                                 float& scale, const TileLook& look,
                                                                 const std::array<int, 3>& order) {
  // Centre, edges and corners each get one of the layer's three pictures, in shuffled order.
  const Sprites chosen{sprites[static_cast<std::size_t>(order[0])],
                       sprites[static_cast<std::size_t>(order[1])],
                       sprites[static_cast<std::size_t>(order[2])]};
  // The old scale goes in as the fallback and the new one comes out through the reference. The
  // centre's picture decides for all nine tiles, so the three pictures of a layer should be equal
  // in size.
  scale = textureScale(chosen[0], scale);
  const float tileScale = scale;
  // The slot picks the picture, so it has to lie between 0 and 2.
  layer.create([&](int slot) -> engine::SceneObject& {
    return makeTile(look, chosen[static_cast<std::size_t>(slot)], tileScale);
  });
  return chosen[0];
}

engine::SceneObject& BackgroundGrid::makeTile(const TileLook& look,
                                              const std::shared_ptr<const engine::Sprite>& sprite,
                                              float scale) {
  // Resolves the look's pointer to member on this instance.
  engine::SceneObject* root = (this->*look.root).get();
  engine::SpriteRenderer& renderer =
      look.fromTemplate
          ? prefabs::instantiateSprite(noiseTileTemplate, root, prefabs::createNoiseTile)
          : engine::SceneObject::create(look.name, root).addComponent<engine::SpriteRenderer>();
  engine::SceneObject& tile = renderer.object();
  // Every tile starts at the origin; place() spreads them out once the spacing is known.
  tile.setPosition({});
  renderer.setSprite(sprite);
  // A negative x scale mirrors the picture: a flip of -1 at scale 2 gives {-2, 2, 1}.
  tile.setLocalScale({look.mirrored ? gradientFlip * scale : scale, scale, 1});
  renderer.setColor({1, 1, 1, look.alpha});
  renderer.setSortingLayer(look.sortingLayer);
  return tile;
}

void BackgroundGrid::prepareRainbow() {
  // One random pace, between 2 and 4, drives all four animations. At r = 3 the bottom ramp takes
  // 0.75 s and its loop 1 s a step, while the top takes 0.375 s and 0.5 s, twice as fast.
  const float r = 2 + engine::random().range(0.0f, 2.0f);
  // The setter reads bottomRampFrom_ at each step instead of capturing a colour, because the real
  // starting colour is stored only when enterRainbowMode() runs. Completion looks the loop up by
  // member, so the loop may be assigned further down.
  bottomGradientColorAnimationRamp =
      engine::tween::to(0.0f, 1.0f, r * 0.25f,
                        [this](float x) {
                          if (engine::SpriteRenderer* s = bottomSprite())
                            s->setColor(engine::lerp(bottomRampFrom_, MINT, x));
                        })
          .setTarget(*this)
          .setEase(engine::Ease::LINEAR)
          .setAutoKill(false)
          .onComplete([this] { restart(bottomGradientColorAnimationLoop); });
  bottomGradientColorAnimationRamp.pause();
  topGradientColorAnimationRamp =
      engine::tween::to(0.0f, 1.0f, r * 0.125f,
                        [this](float x) {
                          if (engine::SpriteRenderer* s = topSprite())
                            s->setColor(engine::lerp(topRampFrom_, LILAC, x));
                        })
          .setTarget(*this)
          .setEase(engine::Ease::LINEAR)
          .setAutoKill(false)
          .onComplete([this] { restart(topGradientColorAnimationLoop); });
  topGradientColorAnimationRamp.pause();
  // Each loop opens on the colour its ramp ends on, MINT below and LILAC above, so the handover is
  // seamless. colourLoop() fetches the renderers at once, so the gradients must already be built.
  bottomGradientColorAnimationLoop =
      colourLoop(bottomGradient, {MINT, YELLOW, ORCHID, MINT}, r / 3);
  topGradientColorAnimationLoop =
      colourLoop(topGradient, {LILAC, DARK_GREEN, SKY_BLUE, LILAC}, r / 6);
}

engine::SpriteRenderer* BackgroundGrid::bottomSprite() const {
  return spriteOf(bottomGradient);
}

engine::SpriteRenderer* BackgroundGrid::topSprite() const {
  return spriteOf(topGradient);
}

// Sets the whole colour, so any tint a tile had returns to white.
void BackgroundGrid::setTileAlpha(engine::SceneObject& tile, float alpha) {
  if (auto* renderer = tile.getComponent<engine::SpriteRenderer>())
    renderer->setColor({1, 1, 1, alpha});
}

void BackgroundGrid::setAlpha(float to) {
  if (engine::SpriteRenderer* bottom = bottomSprite())
    bottom->setAlpha(Constants::BACKGROUND_BOTTOM_GRADIENT_ALPHA_MAX * to);
  if (engine::SpriteRenderer* top = topSprite())
    top->setAlpha(to);
  dotsTiles.forEach([to](engine::SceneObject& tile) {
    setTileAlpha(tile, Constants::BACKGROUND_DOTS_ALPHA_MAX * to);
  });
  starsTiles.forEach([to](engine::SceneObject& tile) {
    setTileAlpha(tile, Constants::BACKGROUND_STARS_ALPHA_MAX * to);
  });
}

// Scaling the roots rather than the tiles zooms the spacing along with the pictures, so no gaps
// open. The gradients hang on the camera and are not affected.
void BackgroundGrid::setScale(float to) {
  for (const auto* root : {&backgroundNoiseRoot, &backgroundDotsRoot, &backgroundStarsRoot}) {
    if (engine::SceneObject* object = root->get())
      object->setLocalScale({to, to, 1});
  }
}

// Until it ends, each step writes the alpha of the stars and dots, which the loops of
// startAlphaPulse() write too; overlapping the two makes them compete.
void BackgroundGrid::fadeIn(float duration) {
  engine::tween::to(0.0f, 1.0f, duration, [this](float a) { setAlpha(a); })
      .setTarget(*this)
      .setEase(engine::Ease::IN_SINE);
}

void BackgroundGrid::zoomOut(float duration) {
  engine::tween::to(1.25f, 1.0f, duration, [this](float s) { setScale(s); })
      .setTarget(*this)
      .setEase(engine::Ease::OUT_SINE);
}

engine::Sequence BackgroundGrid::pulse(const BackgroundTileLayer& layer, float low, float high,
                                       float seconds) {
  engine::Sequence loop = engine::tween::sequence().setTarget(*this);
  layer.forEach([&loop, low, high, seconds](engine::SceneObject& tile) {
    auto* renderer = tile.getComponent<engine::SpriteRenderer>();
    if (!renderer)
      return;
    // Inserting at fixed times makes all tiles breathe together; appending would run them one
    // after another. The way down fills the first `seconds` and the way up the next, so a breath
    // lasts twice that.
    loop.insert(0, engine::fadeTo(*renderer, low, seconds));
    loop.insert(seconds, engine::tween::to(low, high, seconds, [renderer](float a) {
                           renderer->setAlpha(a);
                         }).setTarget(tile));
  });
  loop.setLoops(-1);
  return loop;
}

void BackgroundGrid::startAlphaPulse() {
  // A second start replaces the breathing rather than running two against each other.
  starsAnimationLoop.kill();
  dotsAnimationLoop.kill();
  // The last argument is half a breath, so stars take 12 s and dots 8 s, and the two layers fall
  // back into step only every 24 s.
  starsAnimationLoop = pulse(starsTiles, 0.35f, Constants::BACKGROUND_STARS_ALPHA_MAX, 6);
  dotsAnimationLoop = pulse(dotsTiles, 0.35f, Constants::BACKGROUND_DOTS_ALPHA_MAX, 4);
}

// Each layer moves first and is then checked against the bottom edge, so a row that leaves in this
// frame is recycled in this frame. An offset of 0.4 moves the noise 0.2, the stars 0.05 and the
// dots 0.02. All recycle by tileOffset, the spacing they were placed with.
void BackgroundGrid::scrollDownByOffset(float offset) {
  noiseTiles.scrollAligned(offset * 0.5f, tileOffset);
  noiseTiles.recycleBelow(screenBottomOffset, tileOffset);
  starsTiles.scrollEach(offset * 0.125f);
  starsTiles.recycleBelow(screenBottomOffset, tileOffset);
  dotsTiles.scrollEach(offset / 20);
  dotsTiles.recycleBelow(screenBottomOffset, tileOffset);
}

void BackgroundGrid::lerpColors(engine::Color newColor1, engine::Color newColor2, float duration) {
  // Once the rainbow runs, a segment change would write the same colours as the ramps and loops.
  if (rainbowMode)
    return;
  // The handle is kept so that enterRainbowMode() can stop a change still under way.
  if (engine::SpriteRenderer* bottom = bottomSprite())
    bottomLerp_ = engine::colorTo(*bottom, newColor2, duration);
  if (engine::SpriteRenderer* top = topSprite())
    topLerp_ = engine::colorTo(*top, newColor1, duration);
}

void BackgroundGrid::enterRainbowMode() {
  if (rainbowMode)
    return;
  rainbowMode = true;
  // The running changes are stopped before the colours are read: the ramps then start from exactly
  // what is on screen, and nothing else goes on writing to the gradients.
  bottomLerp_.kill();
  topLerp_.kill();
  if (engine::SpriteRenderer* bottom = bottomSprite())
    bottomRampFrom_ = bottom->color();
  if (engine::SpriteRenderer* top = topSprite())
    topRampFrom_ = top->color();
  // Played only after both starting colours are stored, since the setters read them from the first
  // step on.
  bottomGradientColorAnimationRamp.play();
  topGradientColorAnimationRamp.play();
}

}  // namespace game
