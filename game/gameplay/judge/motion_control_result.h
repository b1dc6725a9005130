// MotionControlResult: one slot of the judgement words. animateIn() sets the word and its colour
// (given transparent: the slot's clip makes it visible) and fires the animator's "show", or
// "fail" for a miss. resultAnimatorController() holds the two clips.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine::ui {
class Animator;
class Text;
struct AnimatorController;
}  // namespace engine::ui

namespace game {

class MotionControlResult : public engine::Component {
 public:
  /// Set in the scene; unset, the animator on the slot's own object. One with no controller
  /// gets resultAnimatorController().
  engine::Ref<engine::ui::Animator> animator;
  /// The label, found among the slot's children when the slot starts (or first used).
  engine::Ref<engine::ui::Text> text;

  /// Shows `words` in `color`, then fires "fail" when `type` is "bad" and "show" otherwise.
  /// The clip starts at the animator's next update.
  void animateIn(std::string_view type, std::string_view words, engine::Color color);

 protected:
  void start() override;

 private:
  void lookUp();
};

/// The slot clips, for an animator on the slot whose label is the child "Text": "show" (0.7 s)
/// pops the word in from 0.6 to 1.1 and 1, holds it, and fades it out rising 120 units; "fail"
/// (0.8 s) slams it in from 1.5, shakes it sideways and lets it sink 120 units as it fades.
std::shared_ptr<const engine::ui::AnimatorController> resultAnimatorController();

}  // namespace game
