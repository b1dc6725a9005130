/*
 * Assembles a small JSON report from the live tutorial controller and its run.
 * tutorialDebugState() finds the controller, and the two helpers supply the fields that can be
 * null.
 */
#include "game/tutorial/scene/tutorial_debug_state.h"

#include <string>

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/modal.h"
#include "game/tutorial/scene/tutorial_view_controller.h"

namespace game {

namespace {

// Looks through every node for the smallest timestamp, so the order of the track does not matter.
// Nodes without a motion detector, and those already completed or missed, do not count.
std::string nextTargetTime(TutorialGameManager& run) {
  const ScrollingNode* best = nullptr;
  ScrollingUIManager& track = *run.scUIManager;
  for (int i = 0; i < track.getScrollingNodeCount(); ++i) {
    const ScrollingNode* node = track.getScrollingNodeAt(i);
    if (node->motionDetector && !node->completed && !node->missed &&
        (!best || node->timestamp < best->timestamp))
      best = node;
  }
  return best ? std::to_string(best->timestamp) : "null";
}

std::string okButtonCentre(const TutorialViewController& controller) {
  const Modal* modal = controller.modal.get();
  const engine::ui::Button* ok = modal ? modal->okButton.get() : nullptr;
  const engine::ScreenSize screen = engine::screenSize();
  // The size check also keeps the divisions below from dividing by zero.
  if (!ok || screen.width <= 0 || screen.height <= 0)
    return "null";
  const auto corners = engine::ui::RectTransform::of(ok->object()).screenCorners();
  // Corners 0 and 2 lie diagonally opposite, so their average is the centre. Its y is then
  // flipped: 200 on a screen 800 high becomes 0.75 from the top.
  const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
  return "[" + std::to_string(centre.x / static_cast<float>(screen.width)) + "," +
         std::to_string(1 - centre.y / static_cast<float>(screen.height)) + "]";
}

}  // namespace

std::string tutorialDebugState(engine::App& app) {
  const auto found = app.scenes().findObjectsOfType<TutorialViewController>();
  TutorialViewController* controller = found.empty() ? nullptr : found.front();
  // A controller whose run has not been created yet also counts as not running.
  if (!controller || !controller->tutorialGameManager)
    return "{\"running\":false}";
  TutorialGameManager& run = *controller->tutorialGameManager;
  return "{\"running\":true,\"time\":" + std::to_string(controller->audioTime) +
         ",\"next\":" + nextTargetTime(run) +
         ",\"hits\":" + std::to_string(run.completedMotionControls) +
         ",\"ok\":" + okButtonCentre(*controller) + "}";
}

}  // namespace game
