// The larger pictures: wordmarks, splash and loading art, headphones, the upright-phone tip,
// the maker's logo and the web app icons.
#include <cmath>

#include "tools/bake_sprites/painters.h"

namespace bake {
namespace {

const Rgb kWhite{};
// Each name serves both as a movement for drawLight and as a palette key. The order fixes the
// places in the rows and circles below, whose loops count on five entries.
const char* const kMoves[] = {"kick", "snare", "left", "right", "up"};

// Text as a neon sign: coloured bloom, a horizontal gradient body and a light core.
void neonText(Canvas& c, const std::string& text, double cx, double cy, double px, Rgb from,
              Rgb to) {
  const double maxWidth = 0.86 * c.w();
  const Shape shape = [=](cairo_t* cr) { textPath(cr, text, cx, cy, px, false, maxWidth); };
  // Both blooms are drawn before the letters so that the gradient body stays sharp on top of them.
  c.glow(shape, {}, mix(from, to, 0.5), 0.8, px * 0.12);
  c.glow(shape, {}, from, 0.7, px * 0.03);
  cairo_t* cr = c.cr();
  // The gradient spans 2.5 text sizes to each side of the centre: with px = 100 and cx = 500 it
  // runs from 250 to 750. Letters beyond that keep the end colours, as cairo pads gradients by
  // default.
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - 2.5 * px, 0, cx + 2.5 * px, 0);
  const Rgb a = mix(from, kWhite, 0.45), b = mix(to, kWhite, 0.45);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  // The shape only adds to the current path, so the path is cleared first to keep leftovers out of
  // the fill.
  cairo_new_path(cr);
  shape(cr);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this one can be released.
  cairo_pattern_destroy(p);
}

void lightRow(Canvas& c, const SpriteDef& s, double cy, double size, double spread) {
  for (int i = 0; i < 5; ++i) {
    // Offsets run from -2 to 2 steps, which puts the third light in the middle. A width of 1000
    // and a spread of 130 give centres at 240, 370, 500, 630 and 760.
    const double cx = c.w() / 2 + (i - 2) * spread;
    const Rgb color = s.paletteColor(kMoves[i]);
    c.radialGlow(cx, cy, size * 0.6, color, 0.35);
    drawLight(c, kMoves[i], cx, cy, size, color);
  }
}

// With lights, the name shrinks and moves up to make room for the row: at a height of 100 the text
// is 50 in size around 36, and the lights fill 70 to 90. Without them it is larger and centred.
void wordmark(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), h = c.h();
  const bool lights = s.flag("lights");
  const double px = (lights ? 0.5 : 0.7) * h;
  neonText(c, "FLICKBEAT", w / 2, (lights ? 0.36 : 0.5) * h, px, s.paletteColor("kick"),
           s.paletteColor("snare"));
  if (lights)
    lightRow(c, s, 0.8 * h, 0.2 * h, 0.13 * w);
}

// The stroke width is in canvas units, like the radius, so callers scale both with the picture.
void ring(Canvas& c, double cx, double cy, double r, Rgb color, double width) {
  const Shape shape = [=](cairo_t* cr) { cairo_arc(cr, cx, cy, r, 0, 2 * M_PI); };
  c.neon(shape, {width}, color, r * 0.5);
}

// Vertical places are derived from the width as well, so the picture must be about as tall as it
// is wide for the name at 0.86 w to fit.
void splash(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), cx = w / 2, cy = 0.42 * w;
  const Rgb stroke = s.paletteColor("playerStroke");
  c.radialGlow(cx, cy, 0.45 * w, s.paletteColor("snare"), 0.35, 1.8);
  ring(c, cx, cy, 0.16 * w, stroke, 0.012 * w);
  for (int i = 0; i < 5; ++i) {
    // Starts straight up and advances by 72 degrees. As y grows downwards the lights run
    // clockwise: the first stands at the top, the second to the upper right.
    const double a = -M_PI / 2 + i * 2 * M_PI / 5;
    const double lx = cx + std::cos(a) * 0.29 * w, ly = cy + std::sin(a) * 0.29 * w;
    const Rgb color = s.paletteColor(kMoves[i]);
    c.radialGlow(lx, ly, 0.09 * w, color, 0.45);
    drawLight(c, kMoves[i], lx, ly, 0.14 * w, color);
  }
  drawLight(c, "kick", cx, cy, 0.15 * w, s.paletteColor("kick"));
  neonText(c, "FLICKBEAT", cx, 0.86 * w, 0.11 * w, s.paletteColor("kick"), s.paletteColor("snare"));
}

// Two edges spread from 0.06 w off the centre at the top to 0.46 w near the bottom, like a track
// seen in perspective. The lights between them grow downwards to match, ending at the ring.
void loading(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), h = c.h(), cx = w / 2;
  const Rgb stroke = s.paletteColor("playerStroke");
  // `side` is -1 for the left edge and 1 for the right, mirroring one line about the centre.
  const auto edge = [=](double side) -> Shape {
    return [=](cairo_t* cr) {
      cairo_move_to(cr, cx + side * 0.06 * w, 0.08 * h);
      cairo_line_to(cr, cx + side * 0.46 * w, 0.98 * h);
    };
  };
  c.neon(edge(-1), {0.006 * w}, stroke, 0.08 * w);
  c.neon(edge(1), {0.006 * w}, stroke, 0.08 * w);
  const double ys[] = {0.2, 0.36, 0.56};
  const char* moves[] = {"up", "snare", "left"};
  for (int i = 0; i < 3; ++i) {
    // Gives sizes of 0.06, 0.11 and 0.16 of the width, so the lowest light looks nearest.
    const double size = (0.06 + 0.05 * i) * w;
    const Rgb color = s.paletteColor(moves[i]);
    c.radialGlow(cx, ys[i] * h, size * 0.7, color, 0.4);
    drawLight(c, moves[i], cx, ys[i] * h, size, color);
  }
  ring(c, cx, 0.8 * h, 0.11 * w, stroke, 0.01 * w);
  drawLight(c, "kick", cx, 0.8 * h, 0.15 * w, s.paletteColor("kick"));
}

void headphones(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), h = c.h(), cx = w / 2;
  const Rgb color = s.paletteColor("kick");
  const Shape band = [=](cairo_t* cr) {
    // Cairo's angles grow clockwise on the canvas, so this range passes over the top. It stops
    // just short of a half circle at each end, where the cups, centred at the same 0.3 w, take
    // over.
    cairo_arc(cr, cx, 0.56 * h, 0.3 * w, M_PI * 1.02, M_PI * 1.98);
  };
  c.neon(band, {0.035 * w}, color, 0.2 * w);
  for (double side : {-1.0, 1.0}) {
    const Shape cup = [=](cairo_t* cr) {
      roundedRect(cr, cx + side * 0.3 * w - 0.07 * w, 0.5 * h, 0.14 * w, 0.3 * h, 0.05 * w);
    };
    c.neon(cup, {0.03 * w}, color, 0.2 * w);
    const Shape wave = [=](cairo_t* cr) {
      // The arc covers half a radian to either side of straight outwards, which is angle 0 on the
      // right and pi on the left.
      cairo_arc(cr, cx + side * 0.3 * w, 0.65 * h, 0.2 * w, side > 0 ? -0.5 : M_PI - 0.5,
                side > 0 ? 0.5 : M_PI + 0.5);
    };
    c.neon(wave, {0.02 * w}, s.paletteColor("snare"), 0.1 * w);
  }
}

void uprightPhone(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), h = c.h(), cx = w / 2;
  const Rgb color = s.paletteColor("playerStroke");
  const Shape phone = [=](cairo_t* cr) {
    roundedRect(cr, cx - 0.15 * w, 0.2 * h, 0.3 * w, 0.58 * h, 0.05 * w);
  };
  c.neon(phone, {0.022 * w}, color, 0.2 * w);
  c.paint([=](cairo_t* cr) { cairo_arc(cr, cx, 0.72 * h, 0.022 * w, 0, 2 * M_PI); }, {}, kWhite,
          0.8);
  const Shape plumb = [=](cairo_t* cr) {
    cairo_move_to(cr, cx, 0.06 * h);
    cairo_line_to(cr, cx, 0.94 * h);
  };
  const double dash[] = {0.03 * h, 0.025 * h};
  // Dashes belong to the context and not to the shape, so they are set just around this one
  // stroke. Left on, they would break up the ticks drawn afterwards.
  cairo_set_dash(c.cr(), dash, 2, 0);
  c.paint(plumb, {0.008 * w}, s.paletteColor("right"), 0.9);
  cairo_set_dash(c.cr(), nullptr, 0, 0);
  for (double side : {-1.0, 1.0}) {
    // Each tick is a chevron whose tip, at 0.24 w from the centre, points inwards at the phone's
    // side at 0.15 w.
    const Shape tick = [=](cairo_t* cr) {
      cairo_move_to(cr, cx + side * 0.3 * w, 0.44 * h);
      cairo_line_to(cr, cx + side * 0.24 * w, 0.49 * h);
      cairo_line_to(cr, cx + side * 0.3 * w, 0.54 * h);
    };
    c.neon(tick, {0.02 * w}, s.paletteColor("right"), 0.08 * w);
  }
}

void makerLogo(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), h = c.h();
  const Rgb ink = s.paletteColor("white");
  const Shape quill = [=](cairo_t* cr) {
    cairo_move_to(cr, 0.07 * w, 0.88 * h);
    cairo_curve_to(cr, 0.1 * w, 0.5 * h, 0.16 * w, 0.2 * h, 0.26 * w, 0.08 * h);
    cairo_curve_to(cr, 0.24 * w, 0.42 * h, 0.18 * w, 0.66 * h, 0.07 * w, 0.88 * h);
    cairo_close_path(cr);
  };
  c.paint(quill, {}, ink, 0.95);
  // The dark shaft goes over the filled quill; in the reverse order the fill would hide it.
  c.paint(
      [=](cairo_t* cr) {
        cairo_move_to(cr, 0.07 * w, 0.88 * h);
        cairo_line_to(cr, 0.2 * w, 0.3 * h);
      },
      {0.008 * w}, Rgb{0.1, 0.1, 0.15}, 1.0);
  cairo_new_path(c.cr());
  // A limit of 0.66 w centred on 0.62 w keeps the name between 0.29 w and 0.95 w, clear of the
  // quill, which ends at 0.26 w.
  textPath(c.cr(), "QUILLMERE", 0.62 * w, 0.5 * h, 0.26 * h, false, 0.66 * w);
  cairo_set_source_rgb(c.cr(), ink.r, ink.g, ink.b);
  cairo_fill(c.cr());
}

// Uses the width for both directions, so the icon must be square.
void appIcon(Canvas& c, const SpriteDef& s) {
  const double w = c.w();
  const bool maskable = s.flag("maskable");
  cairo_t* cr = c.cr();
  // A maskable icon fills the square; the launcher cuts it, so the art keeps to the inner 80 %.
  const Shape back = [=](cairo_t* k) {
    maskable ? cairo_rectangle(k, 0, 0, w, w)
             : roundedRect(k, 0.04 * w, 0.04 * w, 0.92 * w, 0.92 * w, 0.2 * w);
  };
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, w);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.03, 0.14);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.0, 0.0, 0.02);
  cairo_new_path(cr);
  back(cr);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Scales the glow, the ring and the light together, so they keep their proportions in both
  // kinds. A maskable icon 500 wide has a ring radius of 0.3 * 0.8 * 500 = 120, against 138 for a
  // plain one.
  const double k = maskable ? 0.8 : 0.92;
  c.radialGlow(w / 2, w / 2, 0.42 * k * w, s.paletteColor("snare"), 0.45, 1.6);
  ring(c, w / 2, w / 2, 0.3 * k * w, s.paletteColor("playerStroke"), 0.035 * k * w);
  drawLight(c, "kick", w / 2, w / 2, 0.42 * k * w, s.paletteColor("kick"));
}

}  // namespace

void addPicturePainters(PainterMap& map) {
  map["wordmark"] = wordmark;
  map["splash"] = splash;
  map["loading"] = loading;
  map["headphones"] = headphones;
  map["uprightPhone"] = uprightPhone;
  map["makerLogo"] = makerLogo;
  map["appIcon"] = appIcon;
}

}  // namespace bake
