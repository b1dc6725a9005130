// The tutorial's demonstrating hand: a hand holding a phone upright, in five poses that the
// tutorial's animations switch between — upright, tilted away (the phone's top leans from the
// viewer, so it looks shorter and narrower at the top), tilted towards the viewer (shorter,
// wider at the top), and swung to the left or to the right about the wrist. The forearm comes
// in from the bottom-right corner, which the scene keeps past the screen's edge.
#include <cmath>
#include <string>
#include <vector>

#include "tools/bake_sprites/painters.h"

namespace bake {
namespace {

struct P {
  double x = 0, y = 0;
};

const Rgb kSkin{0.98, 0.9, 0.82};
const Rgb kBody{0.03, 0.04, 0.1};

// The phone's outline in a pose, as fractions of the picture: top-left, top-right,
// bottom-right, bottom-left.
struct Quad {
  P tl, tr, br, bl;
};

Quad phoneFor(const std::string& pose) {
  const double cx = 0.42, halfWidth = 0.18, top = 0.1, bottom = 0.64;
  double topHalf = halfWidth, bottomHalf = halfWidth, topY = top;
  if (pose == "away") {
    topHalf = halfWidth * 0.74;
    topY = top + 0.12;
  } else if (pose == "towards") {
    topHalf = halfWidth * 1.18;
    bottomHalf = halfWidth * 0.94;
    topY = top + 0.07;
  }
  return {{cx - topHalf, topY},
          {cx + topHalf, topY},
          {cx + bottomHalf, bottom},
          {cx - bottomHalf, bottom}};
}

// Swings about the wrist for the side poses; the picture's y grows downwards.
P swing(const std::string& pose, P p) {
  const double angle = pose == "left" ? -0.3 : pose == "right" ? 0.3 : 0;
  const P pivot{0.5, 0.82};
  const double c = std::cos(angle), s = std::sin(angle);
  return {pivot.x + (p.x - pivot.x) * c - (p.y - pivot.y) * s,
          pivot.y + (p.x - pivot.x) * s + (p.y - pivot.y) * c};
}

P lerp(P a, P b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

class HandPainter {
 public:
  HandPainter(Canvas& c, const SpriteDef& s) : c_(c), pose_(s.text("pose")), s_(s) {}

  void paint() {
    const Quad q = phoneFor(pose_);
    paintForearm();
    paintPhone(q);
    paintPalm(q);
    paintFingers(q);
  }

 private:
  // A picture point from fractions, posed.
  P at(P fraction) const {
    const P p = swing(pose_, fraction);
    return {p.x * c_.w(), p.y * c_.h()};
  }

  Shape polygon(std::vector<P> points) const {
    for (P& p : points)
      p = at(p);
    return [points](cairo_t* cr) {
      cairo_move_to(cr, points[0].x, points[0].y);
      for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
      cairo_close_path(cr);
    };
  }

  // A finger: a capsule from a to b (fractions), `radius` in fractions of the width.
  Shape capsule(P a, P b, double radius) const {
    const P pa = at(a), pb = at(b);
    const double r = radius * c_.w();
    return [pa, pb, r](cairo_t* cr) {
      const double t = std::atan2(pb.y - pa.y, pb.x - pa.x);
      cairo_new_sub_path(cr);
      cairo_arc(cr, pb.x, pb.y, r, t - M_PI / 2, t + M_PI / 2);
      cairo_arc(cr, pa.x, pa.y, r, t + M_PI / 2, t + 3 * M_PI / 2);
      cairo_close_path(cr);
    };
  }

  void solid(const Shape& shape, Rgb outline, double width) {
    c_.paint(shape, {}, kBody, 0.96);
    c_.neon(shape, {width * c_.w()}, outline, 0.05 * c_.w());
  }

  void paintForearm() {
    solid(polygon({{0.36, 0.7}, {0.62, 0.7}, {1.08, 1.08}, {0.74, 1.08}}), kSkin, 0.012);
  }

  void paintPhone(const Quad& q) {
    const Rgb stroke = s_.paletteColor("playerStroke");
    solid(polygon({q.tl, q.tr, q.br, q.bl}), stroke, 0.016);
    // The screen, inset, with the light a target shows.
    const P a = lerp(lerp(q.tl, q.tr, 0.12), lerp(q.bl, q.br, 0.12), 0.06);
    const P b = lerp(lerp(q.tl, q.tr, 0.88), lerp(q.bl, q.br, 0.88), 0.06);
    const P d = lerp(lerp(q.tl, q.tr, 0.12), lerp(q.bl, q.br, 0.12), 0.9);
    const P e = lerp(lerp(q.tl, q.tr, 0.88), lerp(q.bl, q.br, 0.88), 0.9);
    c_.paint(polygon({a, b, e, d}), {}, mix(kBody, stroke, 0.25), 0.9);
    const P centre = at(lerp(lerp(q.tl, q.tr, 0.5), lerp(q.bl, q.br, 0.5), 0.4));
    const double size = 0.16 * c_.w() * (q.tr.x - q.tl.x) / 0.36;
    c_.radialGlow(centre.x, centre.y, size, s_.paletteColor("kick"), 0.5);
    drawLight(c_, "kick", centre.x, centre.y, size, s_.paletteColor("kick"));
  }

  void paintPalm(const Quad& q) {
    const P left = lerp(q.tl, q.bl, 0.8), right = lerp(q.tr, q.br, 0.8);
    solid(polygon({{left.x - 0.03, left.y},
                   {right.x + 0.05, right.y - 0.02},
                   {q.br.x + 0.07, q.br.y + 0.06},
                   {0.6, 0.76},
                   {0.38, 0.76},
                   {q.bl.x - 0.02, q.bl.y + 0.02}}),
          kSkin, 0.012);
  }

  void paintFingers(const Quad& q) {
    // Four fingers wrap the phone's right edge, the thumb its left one.
    for (int i = 0; i < 4; ++i) {
      const P edge = lerp(q.tr, q.br, 0.38 + 0.13 * i);
      solid(capsule({edge.x - 0.05, edge.y}, {edge.x + 0.07, edge.y + 0.01}, 0.034), kSkin, 0.01);
    }
    const P thumb = lerp(q.tl, q.bl, 0.6);
    solid(capsule({thumb.x + 0.06, thumb.y + 0.06}, {thumb.x - 0.03, thumb.y - 0.02}, 0.04), kSkin,
          0.01);
  }

  Canvas& c_;
  std::string pose_;
  const SpriteDef& s_;
};

void handPhone(Canvas& c, const SpriteDef& s) {
  HandPainter(c, s).paint();
}

}  // namespace

void addHandPainters(PainterMap& map) {
  map["handPhone"] = handPhone;
}

}  // namespace bake
