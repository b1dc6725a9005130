// The lights and small symbols: the five movement lights and their glows, the player ring,
// bullseye and beat lights, gems, hearts and the lozenge.
#include <cmath>

#include "tools/bake_sprites/painters.h"

namespace bake {
namespace {

// Returns a function that only adds the symbol's path, and sets the matching stroke width in
// `ink`. A width of 0 marks a filled shape, which drawLight tests when it chooses the core. Sizes
// are fractions of `s`, and the returned function holds copies of the numbers, so it can outlive
// this call.
Shape lightShape(const std::string& move, double cx, double cy, double s, Ink& ink) {
  if (move == "kick") {
    ink.strokeWidth = 0;
    return [=](cairo_t* cr) { cairo_arc(cr, cx, cy, 0.29 * s, 0, 2 * M_PI); };
  }
  if (move == "snare") {
    // Half of the stroke lies outside the path, so the ring reaches 0.25 + 0.05 = 0.30 of the
    // size, close to the kick disc's 0.29.
    ink.strokeWidth = 0.1 * s;
    return [=](cairo_t* cr) { cairo_arc(cr, cx, cy, 0.25 * s, 0, 2 * M_PI); };
  }
  if (move == "left" || move == "right") {
    ink.strokeWidth = 0.13 * s;
    // Mirrors one chevron for both directions: with d = 1 the tip lies 0.17 s left of the centre
    // and the open ends 0.1 s right of it; -1 swaps the sides.
    const double d = move == "left" ? 1 : -1;
    return [=](cairo_t* cr) {
      cairo_move_to(cr, cx + d * 0.1 * s, cy - 0.27 * s);
      cairo_line_to(cr, cx - d * 0.17 * s, cy);
      cairo_line_to(cr, cx + d * 0.1 * s, cy + 0.27 * s);
    };
  }
  if (move == "up") {
    ink.strokeWidth = 0.11 * s;
    return [=](cairo_t* cr) {
      cairo_move_to(cr, cx, cy + 0.28 * s);
      // The shaft stops at 0.24 s, short of the arrowhead's tip at 0.27 s. The second move_to
      // starts the head as a separate line.
      cairo_line_to(cr, cx, cy - 0.24 * s);
      cairo_move_to(cr, cx - 0.19 * s, cy - 0.06 * s);
      cairo_line_to(cr, cx, cy - 0.27 * s);
      cairo_line_to(cr, cx + 0.19 * s, cy - 0.06 * s);
    };
  }
  throw std::invalid_argument("unknown movement '" + move + "'");
}

// Sizes the light by the shorter side, so a picture that is not square keeps an undistorted symbol
// in its middle.
void light(Canvas& c, const SpriteDef& s) {
  const std::string move = s.text("move");
  drawLight(c, move, c.w() / 2, c.h() / 2, std::min(c.w(), c.h()), s.paletteColor(move));
}

// Lays a wide glow that reaches the nearer edges, then a small one of a fifth of the side at the
// centre. Dithering comes last because it has to act on the finished gradients.
void lightGlow(Canvas& c, const SpriteDef& s) {
  const Rgb color = s.paletteColor(s.text("move"));
  c.radialGlow(c.w() / 2, c.h() / 2, std::min(c.w(), c.h()) / 2, color, 0.8, 2.4);
  c.radialGlow(c.w() / 2, c.h() / 2, std::min(c.w(), c.h()) / 5, mix(color, Rgb{}, 0.4), 0.25);
  c.dither(s.seed());
}

// A strong beat is a lozenge 0.6 r high and 0.44 r wide; others are a fainter dot 0.4 r across.
// Here r is the full shorter side, not a radius.
void beatLight(Canvas& c, const SpriteDef& s) {
  const double cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h());
  if (s.flag("strong")) {
    const Shape lozenge = [=](cairo_t* cr) {
      cairo_move_to(cr, cx, cy - 0.3 * r);
      cairo_line_to(cr, cx + 0.22 * r, cy);
      cairo_line_to(cr, cx, cy + 0.3 * r);
      cairo_line_to(cr, cx - 0.22 * r, cy);
      cairo_close_path(cr);
    };
    c.glow(lozenge, {}, Rgb{}, 0.8, 0.06 * r);
    c.paint(lozenge, {}, Rgb{}, 1.0);
  } else {
    const Shape dot = [=](cairo_t* cr) { cairo_arc(cr, cx, cy, 0.2 * r, 0, 2 * M_PI); };
    c.glow(dot, {}, Rgb{}, 0.6, 0.06 * r);
    c.paint(dot, {}, Rgb{}, 0.75);
  }
}

Shape circle(double cx, double cy, double r) {
  return [=](cairo_t* cr) { cairo_arc(cr, cx, cy, r, 0, 2 * M_PI); };
}

// Measures are in units of 1/620 of the width: at 310 pixels u is 0.5 and the main ring's radius
// is 110. The wide glow goes down first, then the tight one, then the crisp ring, so that the blur
// never covers the sharp edge.
void playerRing(Canvas& c, const SpriteDef&) {
  const double cx = c.w() / 2, cy = c.h() / 2, u = c.w() / 620;
  const Rgb white;
  c.paint(circle(cx, cy, 214 * u), {}, white, 0.05);
  c.glow(circle(cx, cy, 220 * u), {14 * u}, white, 0.7, 20 * u);
  c.glow(circle(cx, cy, 220 * u), {12 * u}, white, 0.9, 5 * u);
  c.paint(circle(cx, cy, 220 * u), {12 * u}, white, 1.0);
  c.paint(circle(cx, cy, 252 * u), {3 * u}, white, 0.35);
  c.paint(circle(cx, cy, 194 * u), {2 * u}, white, 0.25);
}

void bullseye(Canvas& c, const SpriteDef&) {
  const double cx = c.w() / 2, cy = c.h() / 2, u = c.w() / 440;
  const Rgb white;
  // Each tuple holds radius, stroke width and opacity, the first two in units of 1/440 of the
  // picture's width.
  for (auto [r, width, alpha] : {std::tuple{160.0, 6.0, 0.55}, {105.0, 7.0, 0.7}}) {
    c.glow(circle(cx, cy, r * u), {width * u}, white, 0.5, 8 * u);
    c.paint(circle(cx, cy, r * u), {width * u}, white, alpha);
  }
  c.glow(circle(cx, cy, 42 * u), {}, white, 0.7, 10 * u);
  c.paint(circle(cx, cy, 42 * u), {}, white, 0.9);
}

// Places the moves side by side, centred as a group. Two moves in a 200x100 picture give a cell of
// 100 and centres at 55 and 145, since neighbours stand 0.9 of a cell apart. An empty list draws
// nothing.
void movement(Canvas& c, const SpriteDef& s) {
  const auto moves = s.list("moves");
  const double n = static_cast<double>(moves.size());
  const double cell = std::min(c.w() / n, c.h());
  for (size_t i = 0; i < moves.size(); ++i) {
    const double cx = c.w() / 2 + (static_cast<double>(i) - (n - 1) / 2) * cell * 0.9;
    const Rgb color = s.paletteColor(moves[i]);
    c.radialGlow(cx, c.h() / 2, cell * 0.5, color, 0.45);
    drawLight(c, moves[i], cx, c.h() / 2, cell * (n > 1 ? 0.95 : 0.8), color);
  }
}

void gem(Canvas& c, const SpriteDef& s) {
  drawGem(c, 0, 0, c.w(), c.h(), s.paletteColor("diamond"));
}

void heart(Canvas& c, const SpriteDef& s) {
  drawHeart(c, 0, 0, c.w(), c.h(), s.paletteColor("heart"), s.flag("full"));
}

// The corners stop at 0.14 and 0.86 of the picture, which leaves a margin for the outer half of
// the stroke and for the glow.
void lozenge(Canvas& c, const SpriteDef&) {
  const double w = c.w(), h = c.h();
  const Shape shape = [=](cairo_t* cr) {
    cairo_move_to(cr, 0.5 * w, 0.14 * h);
    cairo_line_to(cr, 0.86 * w, 0.5 * h);
    cairo_line_to(cr, 0.5 * w, 0.86 * h);
    cairo_line_to(cr, 0.14 * w, 0.5 * h);
    cairo_close_path(cr);
  };
  c.paint(shape, {}, Rgb{}, 0.08);
  c.glow(shape, {0.05 * w}, Rgb{}, 0.6, 0.03 * w);
  c.paint(shape, {0.04 * w}, Rgb{}, 1.0);
}

void solid(Canvas& c, const SpriteDef&) {
  cairo_set_source_rgb(c.cr(), 1, 1, 1);
  cairo_paint(c.cr());
}

}  // namespace

// Builds a light from the back to the front: wide glow, tight glow, body, then a core in a second
// tone. lightShape must run first because it fills in `ink`, which the later calls use.
void drawLight(Canvas& c, const std::string& move, double cx, double cy, double size, Rgb color) {
  Ink ink;
  const Shape shape = lightShape(move, cx, cy, size, ink);
  const Rgb hot = mix(color, Rgb{}, 0.6);
  c.glow(shape, ink, color, 0.9, 0.05 * size);
  c.glow(shape, ink, color, 0.9, 0.015 * size);
  c.paint(shape, ink, color, 1.0);
  // Stroked symbols get their core by stroking the same path at 0.4 of the width, so a snare's 0.1
  // becomes 0.04 of the size. The filled kick has no stroke to narrow and gets a round glow inside
  // its disc.
  if (ink.strokeWidth > 0) {
    c.paint(shape, {ink.strokeWidth * 0.4}, hot, 0.95);
  } else {
    c.radialGlow(cx, cy, 0.24 * size, hot, 0.9, 1.4);
  }
}

void drawGem(Canvas& c, double x, double y, double w, double h, Rgb color) {
  cairo_t* cr = c.cr();
  // Maps fractions of the gem's box to canvas points. It refers to this call's parameters, also
  // when `outline` holds a copy of it, so neither may be kept after drawGem returns.
  const auto P = [&](double u, double v) { return std::pair{x + u * w, y + v * h}; };
  const auto outline = [=](cairo_t* k) {
    const auto pts = {P(0.3, 0.2), P(0.7, 0.2), P(0.88, 0.4), P(0.5, 0.86), P(0.12, 0.4)};
    bool first = true;
    for (auto [px, py] : pts) {
      first ? cairo_move_to(k, px, py) : cairo_line_to(k, px, py);
      first = false;
    }
    cairo_close_path(k);
  };
  c.glow(outline, {}, color, 0.8, 0.035 * w);
  // Fills one flat face of the gem. The six faces below share their corner points and together
  // cover the outline exactly, so moving a corner means changing it in each face that uses it and,
  // on the rim, in `outline` too.
  const auto facet = [&](std::initializer_list<std::pair<double, double>> pts, Rgb tone) {
    cairo_new_path(cr);
    bool first = true;
    for (auto [u, v] : pts) {
      auto [px, py] = P(u, v);
      first ? cairo_move_to(cr, px, py) : cairo_line_to(cr, px, py);
      first = false;
    }
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, tone.r, tone.g, tone.b);
    cairo_fill(cr);
  };
  const Rgb white;
  facet({{0.3, 0.2}, {0.7, 0.2}, {0.62, 0.4}, {0.38, 0.4}}, mix(color, white, 0.6));
  facet({{0.12, 0.4}, {0.3, 0.2}, {0.38, 0.4}}, mix(color, white, 0.35));
  facet({{0.7, 0.2}, {0.88, 0.4}, {0.62, 0.4}}, mix(color, white, 0.2));
  facet({{0.12, 0.4}, {0.38, 0.4}, {0.5, 0.86}}, mix(color, white, 0.1));
  facet({{0.38, 0.4}, {0.62, 0.4}, {0.5, 0.86}}, color);
  facet({{0.62, 0.4}, {0.88, 0.4}, {0.5, 0.86}}, mix(color, Rgb{0, 0, 0}, 0.3));
  // The rim is stroked after the faces, which would otherwise cover its inner half.
  c.paint(outline, {0.022 * w}, mix(color, white, 0.7), 0.9);
  c.radialGlow(x + 0.36 * w, y + 0.27 * h, 0.12 * w, white, 0.9, 3);
}

// Full and empty hearts use the same path, so swapping one picture for the other does not shift
// the outline.
void drawHeart(Canvas& c, double x, double y, double w, double h, Rgb color, bool full) {
  const auto shape = [=](cairo_t* cr) {
    // Maps 0 to 1 onto the inner 80 % of the box: for a width of 100, 0 lands at 10 and 1 at 90.
    // Curve control points may go slightly beyond that range.
    const auto X = [&](double u) { return x + (0.1 + 0.8 * u) * w; };
    const auto Y = [&](double v) { return y + (0.1 + 0.8 * v) * h; };
    cairo_move_to(cr, X(0.5), Y(0.95));
    // The path climbs from the bottom tip round the left lobe to the notch, then returns by the
    // right lobe. The two halves mirror each other about 0.5, as with -0.02 and 1.02, so a change
    // to one side needs its counterpart.
    cairo_curve_to(cr, X(0.12), Y(0.66), X(-0.02), Y(0.42), X(0.1), Y(0.2));
    cairo_curve_to(cr, X(0.22), Y(0.0), X(0.44), Y(0.04), X(0.5), Y(0.22));
    cairo_curve_to(cr, X(0.56), Y(0.04), X(0.78), Y(0.0), X(0.9), Y(0.2));
    cairo_curve_to(cr, X(1.02), Y(0.42), X(0.88), Y(0.66), X(0.5), Y(0.95));
    cairo_close_path(cr);
  };
  const Rgb white;
  if (full) {
    c.glow(shape, {}, color, 0.7, 0.03 * w);
    c.paint(shape, {}, color, 1.0);
    c.radialGlow(x + 0.36 * w, y + 0.33 * h, 0.16 * w, white, 0.55, 2);
    c.paint(shape, {0.025 * w}, mix(color, white, 0.5), 0.9);
  } else {
    c.paint(shape, {}, white, 0.06);
    c.paint(shape, {0.035 * w}, white, 0.45);
  }
}

// The keys are the names that a manifest entry gives under "paint"; renaming one here means
// changing the manifest as well.
void addLightPainters(PainterMap& map) {
  map["light"] = light;
  map["lightGlow"] = lightGlow;
  map["beatLight"] = beatLight;
  map["playerRing"] = playerRing;
  map["bullseye"] = bullseye;
  map["movement"] = movement;
  map["gem"] = gem;
  map["heart"] = heart;
  map["lozenge"] = lozenge;
  map["solid"] = solid;
}

}  // namespace bake
