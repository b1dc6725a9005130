// Interface pieces: buttons, tabs, the progress bar and its knob, plates, panels and frames.
// Pieces that the game tints (tier badge, panel glow) are drawn white.
#include <cmath>

#include "tools/bake_sprites/painters.h"

namespace bake {
namespace {

const Rgb kWhite{};
const Rgb kNight{0.03, 0.04, 0.1};

// The numbers are captured by value, so the returned Shape stays valid after this call and one
// Shape can serve the glow, the fill and the outline of a piece.
Shape rounded(double x, double y, double w, double h, double r) {
  return [=](cairo_t* cr) { roundedRect(cr, x, y, w, h, r); };
}

// The gradient runs between y0 and y1 in canvas coordinates, not between the shape's own edges;
// beyond them cairo extends the end colours. The path is restarted first, so that leftovers from
// an earlier drawing don't get filled along with the shape.
void fillVertical(Canvas& c, const Shape& shape, double y0, double y1, Rgb top, double topAlpha,
                  Rgb bottom, double bottomAlpha) {
  cairo_t* cr = c.cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, topAlpha);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottomAlpha);
  cairo_new_path(cr);
  shape(cr);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The margin m leaves room for the glow outside the body, and a radius of half the body's height
// makes the ends semicircles: at h = 100, m is 14, the body is 72 high and the radius 36. The
// layers go from back to front: glow, fill, shine, outline.
void pillButton(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), h = c.h(), m = 0.14 * h;
  const Rgb color = s.color();
  const Shape body = rounded(m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2);
  c.glow(body, {}, color, 0.55, 0.04 * h);
  fillVertical(c, body, m, h - m, mix(color, kWhite, 0.25), 1, mix(color, kNight, 0.35), 1);
  const Shape shine = rounded(m + 0.05 * h, m + 0.05 * h, w - 2 * m - 0.1 * h, 0.3 * h, 0.15 * h);
  // The fade ends exactly on the shine's lower edge, so no seam shows: at h = 100 the shine covers
  // y = 19 to 49 and its alpha reaches 0 at 49.
  fillVertical(c, shine, m, m + 0.35 * h, kWhite, 0.35, kWhite, 0.0);
  c.paint(body, {0.035 * h}, mix(color, kWhite, 0.6), 0.9);
}

// Everything is measured from the width, including the vertical centre, so the canvas has to be
// square. With its outline the disc reaches 0.3975 of the width from the centre, which leaves
// about a tenth on each side for the glow.
void roundButton(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), r = 0.38 * w;
  const Rgb color = s.color();
  const Shape disc = [=](cairo_t* cr) { cairo_arc(cr, w / 2, w / 2, r, 0, 2 * M_PI); };
  c.glow(disc, {0.05 * w}, color, 0.6, 0.035 * w);
  fillVertical(c, disc, w / 2 - r, w / 2 + r, mix(color, kNight, 0.55), 0.9, kNight, 0.9);
  c.paint(disc, {0.035 * w}, mix(color, kWhite, 0.5), 1.0);
}

// The round button goes first because the arrow is painted over its dark face. Both read the
// entry's "color" field.
void backButton(Canvas& c, const SpriteDef& s) {
  roundButton(c, s);
  const double w = c.w();
  const Shape arrow = [=](cairo_t* cr) {
    cairo_move_to(cr, 0.54 * w, 0.33 * w);
    cairo_line_to(cr, 0.37 * w, 0.5 * w);
    cairo_line_to(cr, 0.54 * w, 0.67 * w);
    // A second move starts the shaft as a separate line, a little inside the tip at 0.37, so that
    // its end is covered by the head's stroke.
    cairo_move_to(cr, 0.39 * w, 0.5 * w);
    cairo_line_to(cr, 0.66 * w, 0.5 * w);
  };
  c.glow(arrow, {0.07 * w}, s.color(), 0.6, 0.02 * w);
  c.paint(arrow, {0.06 * w}, kWhite, 1.0);
}

// Only "center" selects the "kick" colour; any other side gets "snare". Both "active" and "side"
// must be in the entry, since their readers throw.
void tab(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), h = c.h();
  const bool active = s.flag("active");
  const Rgb color = s.paletteColor(s.text("side") == "center" ? "kick" : "snare");
  const Shape face = rounded(0.04 * w, 0.1 * h, 0.92 * w, 0.78 * h, 0.12 * h);
  fillVertical(c, face, 0.1 * h, 0.88 * h, color, active ? 0.06 : 0.0, color, active ? 0.32 : 0.06);
  if (active)
    c.paint(face, {0.008 * h}, mix(color, kWhite, 0.3), 0.35);
  const Shape bar = [=](cairo_t* cr) {
    cairo_move_to(cr, 0.12 * w, 0.86 * h);
    cairo_line_to(cr, 0.88 * w, 0.86 * h);
  };
  if (active) {
    c.glow(bar, {0.035 * h}, color, 0.9, 0.035 * h);
    c.paint(bar, {0.03 * h}, mix(color, kWhite, 0.55), 1.0);
  } else {
    c.paint(bar, {0.015 * h}, kWhite, 0.22);
  }
}

// The colour blend spans the whole canvas, not the body, so the body's ends are already slightly
// mixed: with w = 1000 and h = 100 the body starts at 20, 2 % of the way from one colour to the
// other.
void progressBar(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), h = c.h(), m = 0.2 * h;
  const Shape body = rounded(m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2);
  const Rgb from = s.paletteColor("kick"), to = s.paletteColor("snare");
  c.glow(body, {}, mix(from, to, 0.5), 0.6, 0.06 * h);
  cairo_t* cr = c.cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, from.r, from.g, from.b);
  cairo_pattern_add_color_stop_rgb(p, 1, to.r, to.g, to.b);
  cairo_new_path(cr);
  body(cr);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The white core starts one further margin inside the body. The width must exceed 4 * m, or 0.8
  // of the height, for the line to run from left to right.
  const Shape core = [=](cairo_t* k) {
    cairo_move_to(k, 2 * m, h / 2);
    cairo_line_to(k, w - 2 * m, h / 2);
  };
  c.paint(core, {0.12 * h}, kWhite, 0.55);
}

void knob(Canvas& c, const SpriteDef& s) {
  const double w = c.w();
  c.radialGlow(w / 2, w / 2, w / 2, s.paletteColor("kick"), 0.8, 2.2);
  c.radialGlow(w / 2, w / 2, 0.24 * w, kWhite, 1.0, 0.6);
}

// The face is filled at 0.85 alpha, so what lies behind the plate still shows through faintly.
void plate(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), h = c.h(), m = 0.08 * h;
  const Rgb color = s.color();
  const Shape body = rounded(m, m, w - 2 * m, h - 2 * m, 0.2 * h);
  c.glow(body, {0.02 * h}, color, 0.45, 0.025 * h);
  fillVertical(c, body, m, h - m, mix(color, kNight, 0.8), 0.85, kNight, 0.85);
  c.paint(body, {0.012 * h}, mix(color, kWhite, 0.3), 0.9);
  // The accent follows the straight part of the bottom edge: it begins 0.25 * h in from the body's
  // side, past the corner's radius of 0.2 * h.
  const Shape accent = [=](cairo_t* cr) {
    cairo_move_to(cr, m + 0.25 * h, h - m);
    cairo_line_to(cr, w - m - 0.25 * h, h - m);
  };
  c.glow(accent, {0.02 * h}, color, 0.8, 0.02 * h);
}

void panel(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), h = c.h(), m = 0.05 * h;
  const Shape body = rounded(m, m, w - 2 * m, h - 2 * m, 0.1 * h);
  c.glow(body, {0.01 * h}, s.paletteColor("snare"), 0.5, 0.02 * h);
  fillVertical(c, body, m, h - m, Rgb{0.07, 0.06, 0.16}, 0.94, kNight, 0.94);
  c.paint(body, {0.008 * h}, kWhite, 0.3);
}

void panelGlow(Canvas& c, const SpriteDef&) {
  const double w = c.w(), h = c.h();
  cairo_save(c.cr());
  // The move must come before the scaling, or the offset would be scaled too. The unit circle then
  // becomes an ellipse that touches all four edges, and the restore puts the transform back for
  // later drawing.
  cairo_translate(c.cr(), w / 2, h / 2);
  cairo_scale(c.cr(), w / 2, h / 2);
  c.radialGlow(0, 0, 1, kWhite, 0.8, 2.0);
  cairo_restore(c.cr());
}

void tierBadge(Canvas& c, const SpriteDef&) {
  const double w = c.w(), h = c.h(), m = 0.12 * h;
  const Shape body = rounded(m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2);
  c.paint(body, {}, kWhite, 0.12);
  c.glow(body, {0.04 * h}, kWhite, 0.5, 0.03 * h);
  c.paint(body, {0.035 * h}, kWhite, 1.0);
  // The heart sits in the left rounded end: at h = 100 its box runs from x = 20 to 84 and y = 18
  // to 82, around the cap's centre at (50, 50).
  drawHeart(c, 0.08 * h + m, 0.18 * h, 0.64 * h, 0.64 * h, kWhite, true);
}

void accuracyFrame(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), h = c.h(), m = 0.1 * h;
  const Rgb color = s.paletteColor("playerStroke");
  const Shape frame = rounded(m, m, w - 2 * m, h - 2 * m, 0.3 * h);
  c.paint(frame, {}, kNight, 0.55);
  c.glow(frame, {0.03 * h}, color, 0.6, 0.03 * h);
  c.paint(frame, {0.022 * h}, mix(color, kWhite, 0.4), 1.0);
}

void downArrow(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), h = c.h();
  const Rgb color = s.paletteColor("kick");
  // The chevrons grow stronger downwards: they start at 0.22, 0.46 and 0.70 of the height with
  // alpha 0.45, 0.725 and 1. The step of 0.24 exceeds each one's depth of 0.16, which keeps them
  // apart.
  for (int i = 0; i < 3; ++i) {
    const double y = (0.22 + 0.24 * i) * h;
    const Shape chevron = [=](cairo_t* cr) {
      cairo_move_to(cr, 0.2 * w, y);
      cairo_line_to(cr, 0.5 * w, y + 0.16 * h);
      cairo_line_to(cr, 0.8 * w, y);
    };
    const double alpha = 0.45 + 0.275 * i;
    c.glow(chevron, {0.1 * w}, color, alpha * 0.8, 0.04 * w);
    c.paint(chevron, {0.08 * w}, mix(color, kWhite, 0.6), alpha);
  }
}

}  // namespace

// The keys are what findPainter looks up, so renaming one breaks the manifest entries that use it.
// Assignment replaces an existing key silently, so names must be unique across all the painter
// groups.
void addUiPainters(PainterMap& map) {
  map["pillButton"] = pillButton;
  map["roundButton"] = roundButton;
  map["backButton"] = backButton;
  map["tab"] = tab;
  map["progressBar"] = progressBar;
  map["knob"] = knob;
  map["plate"] = plate;
  map["panel"] = panel;
  map["panelGlow"] = panelGlow;
  map["tierBadge"] = tierBadge;
  map["accuracyFrame"] = accuracyFrame;
  map["downArrow"] = downArrow;
}

}  // namespace bake
