/*
 * Fades a canvas group's alpha over time. Both public calls go through fade(), which replaces the
 * running routine with a new one that updates alpha at the end of each frame.
 */
#include "game/menus/ui_fader.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

namespace game {

void UIFader::FadeIn(float duration) {
  fade(0, 1, duration);
}

void UIFader::FadeOut(float duration) {
  fade(1, 0, duration);
}

void UIFader::fade(float from, float to, float duration) {
  // Two fades at once would fight over the alpha every frame: the newer one wins.
  running_.stop();
  running_ = startRoutine(fadeRoutine(from, to, duration));
}

engine::Routine UIFader::fadeRoutine(float from, float to, float duration) {
  const double startTime = engine::time().time();
  for (;;) {
    co_await engine::waitForEndOfFrame();
    const double elapsed = engine::time().time() - startTime;
    // Capped at 1 so a late frame cannot overshoot; a zero or negative duration finishes on the
    // first pass without dividing. Half a second into a 2 s FadeOut, `done` is 0.25 and alpha
    // 0.75.
    const float done = duration > 0 ? static_cast<float>(std::min(1.0, elapsed / duration)) : 1;
    if (canvasGroup.alive())
      canvasGroup->setAlpha(from + (to - from) * done);
    if (done >= 1)
      co_return;
  }
}

}  // namespace game
