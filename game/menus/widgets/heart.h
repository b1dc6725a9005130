// Heart: one heart of the in-game hearts display. Its full picture lies over an empty outline;
// the animator fills it (trigger "animate": the full heart pops in) and empties it (trigger
// "empty": the full heart swells and fades). createHeart() makes one, empty until filled.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
namespace ui {
class Animator;
class Image;
struct AnimatorController;
}  // namespace ui
}  // namespace engine

namespace game {

class Heart : public engine::Component {
 public:
  /// Set in the scene. An animator left unset is the one on the heart's own object; one with
  /// no controller gets heartAnimatorController() when the heart starts or is first animated.
  engine::Ref<engine::ui::Animator> animator;
  /// The full heart ("heart") and the outline under it ("heart_empty"), set when it starts.
  engine::Ref<engine::ui::Image> heart;
  engine::Ref<engine::ui::Image> empty;

  /// Fills the heart: animator trigger "animate". Takes effect at the animator's next update.
  void animate();
  /// Empties the heart: animator trigger "empty".
  void emptyHeart();

 protected:
  void start() override;

 private:
  void trigger(const char* name);
  engine::ui::Animator* liveAnimator();
};

/// The heart's clips, for an animator on the heart's object whose children are "Full" (the full
/// picture) and "Empty": "animate" fades "Full" in over 0.15 s while it grows from 0.4 to 1.25,
/// then settles to 1 by 0.3 s; "empty" fades it out while it grows to 1.6 over 0.25 s, and the
/// outline gives a small kick. Shared; lives as long as its users.
std::shared_ptr<const engine::ui::AnimatorController> heartAnimatorController();

/// A heart of HEART_SIZE canvas units under `parent`: the outline "Empty" with "Full" over it,
/// the full heart transparent until the first animate(), the animator and the widget wired.
Heart& createHeart(engine::SceneObject& parent, std::string name = "Heart");

/// The heart pictures' size in canvas units (the 2160 artwork).
inline constexpr float HEART_WIDTH = 160;
inline constexpr float HEART_HEIGHT = 146;

}  // namespace game
