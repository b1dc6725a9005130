// MotionControlResults: the judgement words of a game ("PERFECT!", "GOOD", "TOO LATE",
// "TOO EARLY", "INVERTED!"), flashed in four slots used in turn so that quick judgements never
// cut each other short. The move judge and the tutorial call animateNextResult(type).
// createMotionControlResults() makes the display with its slots.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class MotionControlResult;

class MotionControlResults : public engine::Component {
 public:
  static constexpr int SLOT_COUNT = 4;

  /// The slots, set in the scene; each carries a MotionControlResult.
  std::array<engine::Ref<engine::SceneObject>, SLOT_COUNT> motionControlResults;
  /// Their MotionControlResult components, looked up when the display starts (or first used).
  std::array<engine::Ref<MotionControlResult>, SLOT_COUNT> results;
  /// The slot used next, 0 to 3.
  std::int32_t currentId = 0;

  /// Shows the judgement `type` ("perfect", "good", "bad", "too_early", "inverted"; anything
  /// else shows nothing) in slot currentId, then moves on to the next slot.
  void animateNextResult(std::string_view type);
  /// currentId + 1, from 3 back to 0.
  void incrementCurrentId();

  /// The words a judgement shows, translated into the current locale; "" for an unknown type.
  static std::string getTextForType(std::string_view type);
  /// The colour of a judgement's words, transparent (alpha 0): the slot's clip shows them.
  static engine::Color getColorForType(std::string_view type);

 protected:
  void start() override;

 private:
  void lookUpResults();
};

/// The display under `parent` (a canvas element): RESULTS_SIZE canvas units, its four slots
/// stacked in the same place, each an animator with the child "Text" (bold, RESULTS_FONT_SIZE,
/// centred, transparent until shown).
MotionControlResults& createMotionControlResults(engine::SceneObject& parent);

inline constexpr engine::Vec2 RESULTS_SIZE{1800, 320};
inline constexpr float RESULTS_FONT_SIZE = 180;

}  // namespace game
