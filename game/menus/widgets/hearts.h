// Hearts: a result of 0 to 3 big hearts. The three images start full (their template picture);
// when the widget starts, those beyond `hearts` show the empty picture. createHearts() makes the
// row of three.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class Hearts : public engine::Component {
 public:
  /// The count to show; set before the widget starts (the results screen does). Below 0 counts
  /// as 0, above 3 as 3.
  int hearts = 3;
  /// The three big hearts, left to right; each shows the first image on it or under it.
  engine::Ref<engine::SceneObject> Heart1;
  engine::Ref<engine::SceneObject> Heart2;
  engine::Ref<engine::SceneObject> Heart3;

 protected:
  void start() override;

 private:
  void emptyWhen(bool condition, const engine::Ref<engine::SceneObject>& heart, const char* field);
};

/// A row of three big hearts (BIG_HEART_WIDTH × BIG_HEART_HEIGHT canvas units each, BIG_HEART_PITCH
/// apart) under `parent`, full ("bigHeart"), with the widget set to show `hearts`.
Hearts& createHearts(engine::SceneObject& parent, int hearts);

inline constexpr float BIG_HEART_WIDTH = 400;
inline constexpr float BIG_HEART_HEIGHT = 364;
inline constexpr float BIG_HEART_PITCH = 440;

}  // namespace game
