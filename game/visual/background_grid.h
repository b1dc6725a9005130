// BackgroundGrid: the animated backdrop of the game, tutorial, menu and results scenes: two
// colour gradients fixed to the camera and three parallax layers (noise, stars, dots) of 3 × 3
// tiles that fall forever. In a game it fades and zooms in, breathes, scrolls, changes colour on
// each musical segment and cycles rainbow colours in the song's last section. A scene
// component: the scene sets `mainCamera` (and may name another noise-tile template), then calls
// setup() once. Start at setup().
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/foundation/gradient_ratio.h"
#include "game/visual/background_tile_layer.h"
#include "game/visual/visual_prefabs.h"

namespace engine {
class SceneObject;
class SpriteAtlas;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace game {

class BackgroundGrid final : public engine::Component {
 public:
  using Sprites = std::array<std::shared_ptr<const engine::Sprite>, 3>;

  /// Scene wiring: the template of a noise tile (a scene object with a sprite renderer), and
  /// the camera's object, which carries the gradients.
  std::string noiseTileTemplate = prefabs::NOISE_TILE;
  engine::Ref<engine::SceneObject> mainCamera;

  /// Builds the gradients and the 27 tiles for this screen, at full alpha, and prepares the
  /// rainbow animations (paused). Once per scene: a second call is logged and ignored.
  void setup();
  /// The backdrop's alpha, 0 to 1: each gradient, dots and stars tile at its own full alpha
  /// times `to`; the noise stays as it is.
  void setAlpha(float to);
  /// The three layers' scale (to, to, 1).
  void setScale(float to);
  /// Fades the backdrop in from 0 over `duration` seconds (in-sine).
  void fadeIn(float duration);
  /// Zooms the layers from 1.25 down to 1 over `duration` seconds (out-sine).
  void zoomOut(float duration);
  /// Starts the endless breathing of the stars (12 s a breath) and dots (8 s) layers.
  void startAlphaPulse();
  /// Once a frame: the noise moves down `offset` × 0.5 world units, the stars `offset` / 8 and
  /// the dots `offset` / 20; a row that has left the screen goes back on top.
  void scrollDownByOffset(float offset);
  /// A new musical segment: the bottom gradient turns to `newColor2` and the top one to
  /// `newColor1` (alpha included) over `duration` seconds. Ignored in rainbow mode.
  void lerpColors(engine::Color newColor1, engine::Color newColor2, float duration);
  /// The song's last section: the gradients ramp into rainbow colours and cycle them until the
  /// scene ends. Only the first call counts.
  void enterRainbowMode();

  // What setup() builds.
  engine::Ref<engine::SceneObject> bottomGradient;
  engine::Ref<engine::SceneObject> topGradient;
  /// The gradients' scale, and +1 or -1: the gradients and the dot tiles mirrored on screen.
  float gradientRatio = 1;
  float gradientFlip = 1;
  engine::Ref<engine::SceneObject> backgroundNoiseRoot;
  engine::Ref<engine::SceneObject> backgroundDotsRoot;
  engine::Ref<engine::SceneObject> backgroundStarsRoot;
  std::vector<GradientRatio> gradientRatios;
  std::shared_ptr<engine::SpriteAtlas> gradientAtlas;
  std::shared_ptr<engine::SpriteAtlas> noiseAtlas;
  std::shared_ptr<engine::SpriteAtlas> starsAtlas;
  std::shared_ptr<engine::SpriteAtlas> dotsAtlas;
  Sprites noiseSprites;
  Sprites starsSprites;
  Sprites dotsSprites;
  float noiseTextureScale = 1;
  float starsTextureScale = 1;
  float dotsTextureScale = 1;
  /// World units between neighbouring tiles: the noise tile's width on screen.
  float tileOffset = 0;
  BackgroundTileLayer noiseTiles;
  BackgroundTileLayer starsTiles;
  BackgroundTileLayer dotsTiles;
  bool rainbowMode = false;
  /// World y of the screen's bottom edge.
  float screenBottomOffset = 0;

 protected:
  void start() override;

 private:
  struct TileLook;
  static const TileLook NOISE_LOOK;
  static const TileLook STARS_LOOK;
  static const TileLook DOTS_LOOK;

  void buildGradients();
  engine::SceneObject& makeGradient(const char* name, const std::string& spriteName,
                                    engine::Color color);
  void sizeGradients();
  void loadLayerSprites();
  void buildLayers(const std::array<int, 3>& order);
  /// The layer's nine tiles; answers the centre's picture.
  std::shared_ptr<const engine::Sprite> buildLayer(BackgroundTileLayer& layer,
                                                   const Sprites& sprites, float& scale,
                                                   const TileLook& look,
                                                   const std::array<int, 3>& order);
  engine::SceneObject& makeTile(const TileLook& look,
                                const std::shared_ptr<const engine::Sprite>& sprite, float scale);
  void prepareRainbow();
  engine::Sequence pulse(const BackgroundTileLayer& layer, float low, float high, float seconds);
  static void setTileAlpha(engine::SceneObject& tile, float alpha);
  engine::SpriteRenderer* bottomSprite() const;
  engine::SpriteRenderer* topSprite() const;

  engine::Sequence starsAnimationLoop;
  engine::Sequence dotsAnimationLoop;
  engine::Tween bottomGradientColorAnimationRamp;
  engine::Tween topGradientColorAnimationRamp;
  engine::Sequence bottomGradientColorAnimationLoop;
  engine::Sequence topGradientColorAnimationLoop;
  /// Where each rainbow ramp starts: the gradient's colour when rainbow mode begins.
  engine::Color bottomRampFrom_;
  engine::Color topRampFrom_;
  /// The running segment colour changes, stopped when rainbow mode takes over.
  engine::Tween bottomLerp_;
  engine::Tween topLerp_;
};

}  // namespace game
