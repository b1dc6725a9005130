// GridElement: the base of the things drawn on the scrolling grid — a plain object (not a
// component) holding a handle to the scene object that carries its sprite. Every operation
// first checks that the object still exists and does nothing otherwise. GridNode and the
// scrolling dots build on it (grid_node.h, scrolling_dot.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "game/foundation/color_scheme.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

/// The object templates of grid elements: one sprite renderer on the "Dots" layer, the first on
/// the perspective material ("_PerspectiveAmount" tilts it), the second flat.
inline constexpr char GRID_ELEMENT_TEMPLATE[] = "Prefabs/GridElement";
inline constexpr char GRID_ELEMENT_NO_PERSPECTIVE_TEMPLATE[] = "Prefabs/GridElementNoPerspective";

/// The element kinds. The game uses DOT; the others are reserved.
enum class ElementType : int32_t {
  NOT_SET = 0,
  LINE = 1,
  TAPTAP_LINE = 2,
  LIGHT_BALL = 3,
  LIGHT_BALL_BICOLOR = 4,
  LIGHT_BALL_WHITE = 5,
  COLORED_LIGHT_BALL = 6,
  BLACK_PARTICLE = 7,
  LIGHT_BOMB = 8,
  BLACK_BALL = 9,
  BLACK_BOMB = 10,
  STARTING_DOT = 11,
  DOT = 12,
  SPLIT_DOT = 13,
  ZSHAKE_DOT = 14,
  FINISH_DOT = 15,
  DOUBLE_SPLIT_DOT = 16,
  ZPULSE_DOT = 17,
  SWITCH_DOT = 18,
  SPLIT_SWITCH_DOT = 19,
  DOUBLE_SPLIT_SWITCH_DOT = 20,
  SPLIT_ZPULSE_DOT = 21,
  CIRCLE_DOT = 22,
  ROTATOR_DOT = 23,
  HELP_ARROW = 24,
  BACK_BUTTON = 25,
  PLAYER = 26,
  INNER_DOT = 27,
  INNER_DOT_ZSHAKE = 28,
  INNER_DOT_SPLIT_DOT = 29,
  INNER_DOT_TAPTAP = 30,
  INNER_DOT_LONG_LINE = 31,
  INNER_DOT_SWITCH_DOT = 32,
  INNER_DOT_SINGLE_ARROW = 33,
  INNER_DOT_CIRCLE = 34,
  INNER_DOT_DISCORD = 35,
  INNER_DOT_TWITTER = 36,
  INNER_DOT_FACEBOOK = 37,
  INNER_DOT_MOVEMENT = 38,
  ROTATION_HELPER = 39,
};

class GridElement {
 public:
  GridElement() = default;
  virtual ~GridElement() = default;
  GridElement(const GridElement&) = delete;
  GridElement& operator=(const GridElement&) = delete;

  ElementType type = ElementType::NOT_SET;
  /// Also the scene object's name.
  std::string name;
  /// The object carrying the element's sprite renderer; owned by its scene.
  engine::Ref<engine::SceneObject> sceneObject;

  /// The sprite's alpha (0 to 1), its red, green and blue kept.
  virtual void setAlpha(float alpha);
  /// Local scale (xScale, yScale, 1).
  virtual void setScale(float xScale, float yScale);
  /// Local position (x, y) in world units under the parent, the local z kept.
  virtual void setPosition(float x, float y);
  /// Local scale (scale, scale, 1).
  virtual void setScale(float scale);
  virtual void cleanupAllNodesAndActions() {}
  /// Running animations go on: they stop with the objects they animate.
  virtual void removeAllActions() {}
  /// Destroys the scene object.
  virtual void removeFromParent();
  virtual void updateColors() {}
  virtual void lerpColor(ColorScheme /*color1*/, ColorScheme /*color2*/, float /*amount*/) {}
  /// Grows to (2.5, 2.5, 1) over 0.15 s, out-sine.
  virtual void animateScaleUp();
  virtual void animateScaleDown() {}
  /// A linear move to (x, y, z kept) over `duration` seconds, playing; a stale handle when the
  /// scene object is gone.
  virtual engine::Tween animateToLocalPosition(float x, float y, float duration);
  virtual void cleanup() {}
  /// Sets the alpha to 0 and answers its fade to 1 over `duration` seconds, playing; a stale
  /// handle when the scene object is gone.
  virtual engine::Sequence getFadeInAction(float duration);
  /// The fade of the alpha to 0 over `duration` seconds, playing; stale when the object is gone.
  virtual engine::Sequence getFadeOutAction(float duration);

  /// Plays getFadeOutAction(duration) and calls `closure` when it completes; at once when there
  /// is nothing left to fade.
  void fadeOut(float duration, std::function<void()> closure);

 protected:
  /// The live scene object's sprite renderer, or nullptr.
  engine::SpriteRenderer* sprite() const;
};

/// The sprite renderer on `object` when the handle is alive, else nullptr.
engine::SpriteRenderer* spriteOf(const engine::Ref<engine::SceneObject>& object);

}  // namespace game
