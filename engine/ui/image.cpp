/*
 * Generates the triangles for an image's shape and fill. populate() chooses between one whole
 * quad, a quad cut short for horizontal and vertical fills, and a sweep of triangles around the
 * centre for radial fills and round shapes. The sweep first collects its angles in order, then
 * joins each neighbouring pair. Setters that change a field mark the geometry stale, so the mesh
 * is made again at the next build.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// A full turn takes steps of 5.625 degrees. This also sizes the angle array in populateRadial().
constexpr int SEGMENTS_PER_TURN = 64;
constexpr float DEGREES = std::numbers::pi_v<float> / 180;

// A rectangle with no width or height gets coordinate 0 on that axis instead of a division by
// zero.
Vec2 uvOf(const Rect& r, Vec2 p) {
  return {r.width != 0 ? (p.x - r.x) / r.width : 0, r.height != 0 ? (p.y - r.y) / r.height : 0};
}

UiVertex vertexAt(const Rect& r, Vec2 p) {
  return {p, uvOf(r, p), {}};
}

// Degrees run counterclockwise from the right, with y up.
float startAngle(Image::FillOrigin origin) {
  switch (origin) {
    case Image::FillOrigin::RIGHT:
      return 0;
    case Image::FillOrigin::TOP:
      return 90;
    case Image::FillOrigin::LEFT:
      return 180;
    case Image::FillOrigin::BOTTOM:
      return 270;
  }
  return 90;
}

// Where a ray from the centre at `degrees` leaves the rectangle.
Vec2 onRectangle(const Rect& r, float degrees) {
  const Vec2 c = r.center();
  const float dx = std::cos(degrees * DEGREES), dy = std::sin(degrees * DEGREES);
  // The ray leaves through whichever side it reaches first. In a 100 by 50 rectangle at 45
  // degrees, tx is about 70.7 and ty about 35.4, so it ends 25 right of and 25 above the centre,
  // on the top edge. The huge value drops a side the ray runs parallel to.
  const float tx = std::abs(dx) > 1e-6f ? r.width / 2 / std::abs(dx) : 1e30f;
  const float ty = std::abs(dy) > 1e-6f ? r.height / 2 / std::abs(dy) : 1e30f;
  const float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

Vec2 onEllipse(const Rect& r, float degrees, float scale) {
  const Vec2 c = r.center();
  return {c.x + std::cos(degrees * DEGREES) * r.width / 2 * scale,
          c.y + std::sin(degrees * DEGREES) * r.height / 2 * scale};
}

}  // namespace

void Image::setSprite(std::shared_ptr<const Sprite> sprite) {
  if (sprite == sprite_)
    return;
  sprite_ = std::move(sprite);
  markGeometryChanged();
}

void Image::setFillAmount(float amount) {
  set(fillAmount_, std::clamp(amount, 0.0f, 1.0f));
}

const Texture* Image::meshTexture(UvRect& whole) const {
  whole = sprite_ ? spriteUv(*sprite_) : UvRect{};
  return sprite_ && sprite_->texture ? sprite_->texture.get() : nullptr;
}

void Image::populate(UiMesh& mesh) const {
  const Rect r = rectTransform().rect();
  // The shape plays no part in a linear fill: an ellipse or a ring is drawn as a cut rectangle
  // here too.
  if (type_ == Type::FILLED && fillMethod_ != FillMethod::RADIAL_360) {
    populateLinearFill(mesh, r);
    return;
  }
  // A SIMPLE image ignores the fill amount; a round shape then makes a full turn.
  const float amount = type_ == Type::FILLED ? fillAmount_ : 1;
  if (shape_ == Shape::RECT && amount >= 1) {
    mesh.addQuad(r, {0, 0, 1, 1});
    return;
  }
  populateRadial(mesh, r, amount);
}

void Image::populateLinearFill(UiMesh& mesh, const Rect& r) const {
  Rect part = r;
  // The texture coordinates shrink with the rectangle, so the sprite is cropped, not squeezed.
  // Filling 0.25 of a width of 200 from the RIGHT gives a part 50 wide, starting 150 in, with uv.x
  // at 0.75.
  Rect uv{0, 0, 1, 1};
  if (fillMethod_ == FillMethod::HORIZONTAL) {
    part.width = r.width * fillAmount_;
    uv.width = fillAmount_;
    if (fillOrigin_ == FillOrigin::RIGHT) {
      part.x = r.x + r.width - part.width;
      uv.x = 1 - fillAmount_;
    }
  } else {
    part.height = r.height * fillAmount_;
    uv.height = fillAmount_;
    if (fillOrigin_ == FillOrigin::TOP) {
      part.y = r.y + r.height - part.height;
      uv.y = 1 - fillAmount_;
    }
  }
  if (fillAmount_ > 0)
    mesh.addQuad(part, uv);
}

void Image::populateRadial(UiMesh& mesh, const Rect& r, float amount) const {
  if (amount <= 0)
    return;
  const float start = startAngle(fillOrigin_);
  // Clockwise is negative because angles grow counterclockwise: a quarter from the TOP runs from
  // 90 to 0.
  const float sweep = 360 * amount * (fillClockwise_ ? -1.0f : 1.0f);
  // Fixed storage: a fill animated every frame allocates nothing.
  std::array<float, SEGMENTS_PER_TURN + 1> angles{};
  std::size_t count = 0;
  if (shape_ == Shape::RECT) {
    // Straight edges between corners: the corners inside the sweep are the only extra points.
    angles[count++] = start;
    const float cornerBase = std::atan2(r.height, r.width) / DEGREES;
    std::array<float, 4> corners{};
    std::size_t inside = 0;
    for (float corner : {cornerBase, 180 - cornerBase, 180 + cornerBase, 360 - cornerBase}) {
      float along = corner - start;
      // Distance from the start in the direction of the sweep. Adding 720 keeps the argument
      // positive, since fmod keeps its sign: corner 315 from start 90 clockwise is -225 + 720 =
      // 495, which gives 135.
      along = fillClockwise_ ? std::fmod(-along + 720, 360.0f) : std::fmod(along + 720, 360.0f);
      // Strict on both ends, because the start and the end are added as angles of their own.
      if (along > 0 && along < std::abs(sweep))
        corners[inside++] = along;
    }
    // The corners were visited counterclockwise from the right, but the triangles join neighbours,
    // so they must follow the sweep.
    for (std::size_t a = 1; a < inside; ++a) {  // at most four: sorted by insertion
      for (std::size_t b = a; b > 0 && corners[b - 1] > corners[b]; --b)
        std::swap(corners[b - 1], corners[b]);
    }
    for (std::size_t k = 0; k < inside; ++k)
      angles[count++] = start + (fillClockwise_ ? -corners[k] : corners[k]);
    angles[count++] = start + sweep;
  } else {
    // An amount of 0.25 takes 16 steps, and a tiny one still takes one. With amount at most 1
    // there are at most 64 steps, whose 65 angles just fill the array.
    const int steps = std::max(1, static_cast<int>(std::ceil(SEGMENTS_PER_TURN * amount)));
    for (int i = 0; i <= steps; ++i)
      angles[count++] = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
  }
  const UiVertex centre = vertexAt(r, r.center());
  // A thickness of 0.2 puts the inner edge at 0.8 of the outer radius; 1 closes the hole.
  const float inner = 1 - std::clamp(ringThickness_, 0.0f, 1.0f);
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const float a = angles[i], b = angles[i + 1];
    if (shape_ == Shape::RECT) {
      mesh.addTriangle(centre, vertexAt(r, onRectangle(r, a)), vertexAt(r, onRectangle(r, b)));
    } else if (shape_ == Shape::ELLIPSE) {
      mesh.addTriangle(centre, vertexAt(r, onEllipse(r, a, 1)), vertexAt(r, onEllipse(r, b, 1)));
    } else {
      const UiVertex oa = vertexAt(r, onEllipse(r, a, 1)), ob = vertexAt(r, onEllipse(r, b, 1));
      const UiVertex ia = vertexAt(r, onEllipse(r, a, inner)),
                     ib = vertexAt(r, onEllipse(r, b, inner));
      // The two triangles share the diagonal from ia to ob and together cover one step of the
      // band.
      mesh.addTriangle(ia, oa, ob);
      mesh.addTriangle(ia, ob, ib);
    }
  }
}

}  // namespace engine::ui
