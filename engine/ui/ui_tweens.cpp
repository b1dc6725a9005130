/*
 * Each binding reads its start value at the call, then writes every step through a captured raw
 * pointer. That pointer owns nothing, so setTarget() is needed to tie the tween to its component.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

Tween fadeTo(CanvasGroup& group, float alpha, float seconds) {
  CanvasGroup* g = &group;
  return tween::to(group.alpha(), alpha, seconds, [g](float a) { g->setAlpha(a); })
      .setTarget(group);
}

Tween colorTo(Graphic& graphic, Color color, float seconds) {
  Graphic* g = &graphic;
  return tween::to(graphic.color(), color, seconds, [g](Color c) { g->setColor(c); })
      .setTarget(graphic);
}

// The colour is read again at each step and just its alpha replaced, so a red, green or blue
// change made during the fade survives.
Tween fadeTo(Graphic& graphic, float alpha, float seconds) {
  Graphic* g = &graphic;
  return tween::to(graphic.color().a, alpha, seconds,
                   [g](float a) { g->setColor(g->color().withAlpha(a)); })
      .setTarget(graphic);
}

Tween fillTo(Image& image, float amount, float seconds) {
  Image* i = &image;
  return tween::to(image.fillAmount(), amount, seconds, [i](float f) { i->setFillAmount(f); })
      .setTarget(image);
}

Tween anchoredMoveTo(RectTransform& rect, Vec2 position, float seconds) {
  RectTransform* r = &rect;
  return tween::to(rect.anchoredPosition(), position, seconds,
                   [r](Vec2 p) { r->setAnchoredPosition(p); })
      .setTarget(rect);
}

}  // namespace engine::ui
