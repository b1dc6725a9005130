/*
 * Shows judgement words in a ring of slots. animateNextResult looks up the word and colour for a
 * type, hands them to the current slot and moves on to the next one, so a word can finish fading
 * while a new one appears elsewhere. A slot is reused after SLOT_COUNT calls. The slots are built
 * without positions of their own, so they share one place on the display.
 */
#include "game/gameplay/judge/motion_control_results.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/i18n.h"
#include "game/foundation/ui_colors.h"
#include "game/gameplay/judge/motion_control_result.h"
#include "game_asset_names.h"

namespace game {

namespace {

namespace texts = asset_names::texts;

struct Judgement {
  std::string_view type;
  const char* words;
  engine::Color color;
};

// Types are matched exactly, and the words are looked up through i18n each time one is shown. A
// type without a row here shows an empty text.
constexpr Judgement JUDGEMENTS[] = {
    {"perfect", texts::PERFECT, UIColors::green},
    {"good", texts::GOOD, UIColors::orange},
    {"bad", texts::TOO_LATE, UIColors::brightRed},
    {"too_early", texts::TOO_EARLY, UIColors::brightRed},
    {"inverted", texts::INVERTED, UIColors::white},
};

const Judgement* judgementFor(std::string_view type) {
  for (const Judgement& j : JUDGEMENTS) {
    if (j.type == type)
      return &j;
  }
  return nullptr;
}

// Builds one slot, named from index + 1, so index 0 becomes "Result1".
engine::SceneObject& slot(engine::SceneObject& display, int index) {
  engine::SceneObject& object =
      engine::SceneObject::create("Result" + std::to_string(index + 1), &display);
  engine::ui::RectTransform::of(object).setSizeDelta(RESULTS_SIZE);
  object.addComponent<engine::ui::Animator>().setController(resultAnimatorController());
  object.addComponent<MotionControlResult>();

  // The name must stay "Text", because the clip tracks find the label by it.
  engine::SceneObject& label = engine::SceneObject::create("Text", &object);
  engine::ui::RectTransform::of(label).setSizeDelta(RESULTS_SIZE);
  auto& text = label.addComponent<engine::ui::Text>();
  text.setFont(asset_names::fonts::TEXT_BOLD);
  text.setFontSize(RESULTS_FONT_SIZE);
  text.setAlignment(engine::ui::Text::Alignment::MIDDLE_CENTER);
  text.setHorizontalOverflow(engine::ui::Text::HorizontalOverflow::OVERFLOW);
  // Transparent from the start, so nothing shows before the first clip runs.
  text.setColor(UIColors::alpha(UIColors::white, 0));
  text.setRaycastTarget(false);
  return object;
}

}  // namespace

void MotionControlResults::start() {
  lookUpResults();
}

// Looks up only the slots whose reference is unset or gone; a slot without an object stays null
// and is reported when its turn comes.
void MotionControlResults::lookUpResults() {
  for (int i = 0; i < SLOT_COUNT; ++i) {
    if (results[i].alive())
      continue;
    engine::SceneObject* slotObject = motionControlResults[i].get();
    results[i] = slotObject ? slotObject->getComponent<MotionControlResult>() : nullptr;
  }
}

void MotionControlResults::animateNextResult(std::string_view type) {
  // currentId indexes results below, so a value out of range is put back to 0 before use.
  if (currentId < 0 || currentId >= SLOT_COUNT) {
    engine::log("MotionControlResults: slot " + std::to_string(currentId) +
                " does not exist; back to slot 0");
    currentId = 0;
  }
  lookUpResults();
  if (MotionControlResult* result = results[currentId].get())
    result->animateIn(type, getTextForType(type), getColorForType(type));
  else
    engine::log("MotionControlResults: slot " + std::to_string(currentId) + " of \"" +
                object().name() + "\" has no MotionControlResult; \"" + std::string(type) +
                "\" not shown");
  // Advances even when the slot could not show the word, so one broken slot loses only its own
  // turns.
  incrementCurrentId();
}

void MotionControlResults::incrementCurrentId() {
  currentId = currentId >= SLOT_COUNT - 1 || currentId < 0 ? 0 : currentId + 1;
}

std::string MotionControlResults::getTextForType(std::string_view type) {
  const Judgement* j = judgementFor(type);
  return j ? i18n::__(j->words) : std::string();
}

engine::Color MotionControlResults::getColorForType(std::string_view type) {
  const Judgement* j = judgementFor(type);
  // Alpha 0 whatever the type: the clip starts at the animator's next update, and an opaque colour
  // could flash the word before then.
  return UIColors::alpha(j ? j->color : UIColors::white, 0);
}

MotionControlResults& createMotionControlResults(engine::SceneObject& parent) {
  engine::SceneObject& display = engine::SceneObject::create("MotionControlResults", &parent);
  engine::ui::RectTransform::of(display).setSizeDelta(RESULTS_SIZE);
  auto& results = display.addComponent<MotionControlResults>();
  // Only the slot objects are stored here; their MotionControlResult components are found later by
  // lookUpResults.
  for (int i = 0; i < MotionControlResults::SLOT_COUNT; ++i)
    results.motionControlResults[i] = &slot(display, i);
  return results;
}

}  // namespace game
