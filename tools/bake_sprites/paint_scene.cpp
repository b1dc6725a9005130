// The game scene's big pictures: the ramp and its masks, the background gradients and the three
// seamless tile families (noise, stars, dots) of the background grid.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "tools/bake_sprites/painters.h"

namespace bake {
namespace {

// The ramp: its far end (the top edge) is 22 % of the width, its near end runs off both sides.
// Lights travel the centre lane; lane lines sit at these fractions of the half-width.
constexpr double kFarHalf = 0.11, kNearHalf = 0.65;
constexpr double kCentreLane = 0.2;
constexpr double kPlayerLine = 0.8;

double halfWidth(double w, double h, double y) {
  return w * (kFarHalf + (kNearHalf - kFarHalf) * y / h);
}

Shape lane(double w, double h, double from, double to) {
  return [=](cairo_t* cr) {
    cairo_move_to(cr, w / 2 + from * halfWidth(w, h, 0), 0);
    cairo_line_to(cr, w / 2 + to * halfWidth(w, h, 0), 0);
    cairo_line_to(cr, w / 2 + to * halfWidth(w, h, h), h);
    cairo_line_to(cr, w / 2 + from * halfWidth(w, h, h), h);
    cairo_close_path(cr);
  };
}

Shape laneLine(double w, double h, double at) {
  return [=](cairo_t* cr) {
    cairo_move_to(cr, w / 2 + at * halfWidth(w, h, 0), 0);
    cairo_line_to(cr, w / 2 + at * halfWidth(w, h, h), h);
  };
}

void verticalFill(cairo_t* cr, double h, std::initializer_list<std::pair<double, double>> stops,
                  Rgb color) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  for (auto [t, a] : stops)
    cairo_pattern_add_color_stop_rgba(p, t, color.r, color.g, color.b, a);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void ellipseGlow(Canvas& c, double cx, double cy, double rx, double ry, Rgb color, double alpha,
                 double falloff) {
  cairo_save(c.cr());
  cairo_translate(c.cr(), cx, cy);
  cairo_scale(c.cr(), rx, ry);
  c.radialGlow(0, 0, 1, color, alpha, falloff);
  cairo_restore(c.cr());
}

void ramp(Canvas& c, const SpriteDef& s) {
  cairo_t* cr = c.cr();
  const double w = c.w(), h = c.h();
  const Rgb stroke = s.paletteColor("playerStroke");
  lane(w, h, -1, 1)(cr);
  verticalFill(cr, h, {{0, 0.35}, {0.4, 0.5}, {1, 0.7}}, Rgb{0.02, 0.035, 0.09});
  cairo_fill(cr);
  lane(w, h, -kCentreLane, kCentreLane)(cr);
  verticalFill(cr, h, {{0, 0.05}, {1, 0.16}}, stroke);
  cairo_fill(cr);
  for (double at : {-0.6, -kCentreLane, kCentreLane, 0.6}) {
    c.glow(laneLine(w, h, at), {6}, stroke, 0.5, 10);
    c.paint(laneLine(w, h, at), {4}, mix(stroke, Rgb{}, 0.4), 0.55);
  }
  for (double at : {-1.0, 1.0})
    c.neon(laneLine(w, h, at), {9}, stroke, 120);
  ellipseGlow(c, w / 2, kPlayerLine * h, 0.34 * w, 0.07 * h, stroke, 0.3, 1.6);
  // The far end fades into the background; the flat variant then gets an opaque backdrop.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
  verticalFill(cr, h, {{0, 0}, {0.12, 0.55}, {0.3, 1}, {1, 1}}, Rgb{});
  cairo_paint(cr);
  if (s.flag("flat")) {
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.01, 0.01, 0.03);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.04, 0.12);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
  }
  cairo_restore(cr);
}

void rampMask(Canvas& c, const SpriteDef& s) {
  cairo_t* cr = c.cr();
  const double w = c.w(), h = c.h();
  lane(w, h, -1, 1)(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  if (s.flag("lines")) {
    // Half lines stop short of the centre lane, leaving room for the light or countdown number.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    lane(w, h, -kCentreLane * 1.1, kCentreLane * 1.1)(cr);
    cairo_fill(cr);
  }
}

void gradient(Canvas& c, const SpriteDef& s) {
  const double w = c.w(), h = c.h();
  const Rgb white;
  // The picture is drawn turned a quarter in portrait: its left end is the screen's bottom.
  if (s.text("end") == "bottom") {
    ellipseGlow(c, 0.06 * w, 0.5 * h, 0.8 * w, 0.85 * h, white, 1.0, 1.7);
    ellipseGlow(c, 0.3 * w, 0.18 * h, 0.35 * w, 0.45 * h, white, 0.35, 2);
  } else {
    ellipseGlow(c, 0.96 * w, 0.58 * h, 0.62 * w, 0.8 * h, white, 0.85, 1.8);
    ellipseGlow(c, 0.7 * w, 0.86 * h, 0.3 * w, 0.4 * h, white, 0.3, 2);
  }
  c.dither(s.seed());
}

// Value noise on a lattice that wraps at the tile's edge, so the tile repeats seamlessly.
class PeriodicNoise {
 public:
  PeriodicNoise(int period, std::mt19937& rng) : period_(period), values_(period * period) {
    std::uniform_real_distribution<double> u(0, 1);
    for (double& v : values_)
      v = u(rng);
  }
  double at(double x, double y) const {  // x, y in [0, 1)
    const double fx = x * period_, fy = y * period_;
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = smooth(fx - ix), ty = smooth(fy - iy);
    const double a = v(ix, iy), b = v(ix + 1, iy), c = v(ix, iy + 1), d = v(ix + 1, iy + 1);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
  }

 private:
  static double smooth(double t) { return t * t * (3 - 2 * t); }
  double v(int x, int y) const { return values_[(y % period_) * period_ + (x % period_)]; }
  int period_;
  std::vector<double> values_;
};

std::vector<PeriodicNoise> cloudOctaves(std::mt19937& rng) {
  std::vector<PeriodicNoise> octaves;
  for (int period : {3, 6, 12, 24, 48})
    octaves.emplace_back(period, rng);
  return octaves;
}

double cloudAt(const std::vector<PeriodicNoise>& octaves, double x, double y) {
  double n = 0, amplitude = 1, total = 0;
  for (const auto& o : octaves) {
    n += amplitude * o.at(x, y);
    total += amplitude;
    amplitude *= 0.55;
  }
  return n / total;
}

// The game lays a layer's three tiles side by side, so near its edges every variant fades into
// one field shared by all (0 on the edge, 1 from a fifth of the way in): any two meet unseen.
constexpr unsigned SHARED_EDGE_SEED = 10;

double edgeWeight(double x, double y) {
  const double t = std::clamp(std::min({x, 1 - x, y, 1 - y}) / 0.2, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

void noise(Canvas& c, const SpriteDef& s) {
  std::mt19937 rng(s.seed()), sharedRng(SHARED_EDGE_SEED);
  const std::vector<PeriodicNoise> octaves = cloudOctaves(rng), edges = cloudOctaves(sharedRng);
  cairo_surface_t* surface = c.surface();
  cairo_surface_flush(surface);
  uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int w = c.pixelWidth(), h = c.pixelHeight();
  std::uniform_int_distribution<int> grain(0, 14);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
      const double n = std::lerp(cloudAt(edges, u, v), cloudAt(octaves, u, v), edgeWeight(u, v));
      const double cloud = std::clamp((n - 0.38) * 2.2, 0.0, 1.0);
      const int a = std::clamp(static_cast<int>(cloud * 150) + grain(rng), 0, 255);
      const uint32_t blue = static_cast<uint32_t>(a * 12 / 255);
      row[x] = (static_cast<uint32_t>(a) << 24) | (blue / 3 << 16) | (blue / 3 << 8) | blue;
    }
  }
  cairo_surface_mark_dirty(surface);
}

// Draws `draw` at (x, y) and again across each edge it comes within `reach` of.
template <typename F>
void wrapped(double x, double y, double reach, double w, double h, F draw) {
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const double px = x + dx * w, py = y + dy * h;
      if (px + reach < 0 || px - reach > w || py + reach < 0 || py - reach > h)
        continue;
      draw(px, py);
    }
  }
}

void stars(Canvas& c, const SpriteDef& s) {
  std::mt19937 rng(s.seed());
  std::uniform_real_distribution<double> u(0, 1);
  const double w = c.w(), h = c.h(), k = w / 1024;
  const Rgb tints[] = {{1, 1, 1}, {0.75, 0.86, 1}, {1, 0.82, 0.92}, {1, 0.93, 0.78}};
  const int count = static_cast<int>(420 * (0.8 + 0.4 * u(rng)));
  for (int i = 0; i < count; ++i) {
    const double x = u(rng) * w, y = u(rng) * h, b = std::pow(u(rng), 3.0);
    const Rgb tint = tints[rng() % 4];
    const double r = (0.7 + 2.4 * b) * k;
    const bool sparkle = b > 0.8;
    wrapped(x, y, sparkle ? 18 * r : 5 * r, w, h, [&](double px, double py) {
      c.radialGlow(px, py, 5 * r, tint, 0.25 + 0.5 * b, 2.5);
      c.radialGlow(px, py, 1.2 * r, Rgb{}, 0.6 + 0.4 * b, 1.2);
      if (!sparkle)
        return;
      for (auto [sx, sy] : {std::pair{18 * r, 0.9 * k}, std::pair{0.9 * k, 18 * r}}) {
        cairo_save(c.cr());
        cairo_translate(c.cr(), px, py);
        cairo_scale(c.cr(), sx, sy);
        c.radialGlow(0, 0, 1, tint, 0.6, 1.5);
        cairo_restore(c.cr());
      }
    });
  }
}

void dotGrid(Canvas& c, const SpriteDef& s) {
  std::mt19937 rng(s.seed());
  const int cells = s.number("cells", 8);
  const double w = c.w(), step = w / cells;
  // Whole waves across the tile keep the pattern seamless.
  const int a = 1 + static_cast<int>(rng() % 2), b = 1 + static_cast<int>(rng() % 3);
  const double phase = (rng() % 628) / 100.0;
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      // Mid-sized dots along the edges, where the neighbouring variant takes over.
      const double wave =
          std::lerp(0.5, 0.5 + 0.5 * std::sin(2 * M_PI * (a * i + b * j) / cells + phase),
                    edgeWeight((i + 0.5) / cells, (j + 0.5) / cells));
      const double x = (i + 0.5) * step, y = (j + 0.5) * step;
      const double r = step * (0.035 + 0.045 * wave);
      c.radialGlow(x, y, 3.5 * r, Rgb{}, 0.18 + 0.25 * wave, 2.2);
      c.radialGlow(x, y, r, Rgb{}, 0.5 + 0.5 * wave, 0.8);
    }
  }
}

}  // namespace

void addScenePainters(PainterMap& map) {
  map["ramp"] = ramp;
  map["rampMask"] = rampMask;
  map["gradient"] = gradient;
  map["noise"] = noise;
  map["stars"] = stars;
  map["dotGrid"] = dotGrid;
}

}  // namespace bake
