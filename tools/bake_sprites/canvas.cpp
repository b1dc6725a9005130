/*
 * Wraps cairo for the painters: shapes are path-building callbacks that the canvas fills, strokes
 * or blurs into light. neon() layers two glow() calls under paint(); glow() renders the shape into
 * a separate mask, blurs it with blurA8() and adds it to the picture. Each canvas owns its surface
 * and context, while the font faces are shared by the whole process. loadFonts() must therefore
 * finish before a thread calls textPath(), because it fills the faces without taking the lock.
 */
#include "tools/bake_sprites/canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

namespace bake {
namespace {

struct Faces {
  FT_Library library = nullptr;
  cairo_font_face_t* bold = nullptr;
  cairo_font_face_t* condensed = nullptr;
};

Faces& faces() {
  static Faces f;
  return f;
}

// FreeType faces are shared between the baking threads; cairo locks them, this guards our calls.
std::mutex& textMutex() {
  static std::mutex m;
  return m;
}

// The cairo face does not take over the FT_Face, which has to stay open for as long as cairo may
// use it, so it is not closed here after a successful load.
cairo_font_face_t* loadFace(const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(faces().library, path.c_str(), 0, &face) != 0) {
    throw std::runtime_error("cannot load font " + path + " (is fonts-dejavu installed?)");
  }
  return cairo_ft_font_face_create_for_ft_face(face, 0);
}

// One pass of a running-sum box blur over rows (stride 1) or columns (stride = row stride).
void boxPass(uint8_t* data, int count, int length, int step, int lineStep, int half,
             std::vector<int>& line) {
  // The input is copied out first because results overwrite the same pixels while the window still
  // needs their old values.
  line.resize(length);
  for (int n = 0; n < count; ++n) {
    uint8_t* p = data + n * lineStep;
    for (int i = 0; i < length; ++i)
      line[i] = p[i * step];
    int sum = 0;
    const int width = 2 * half + 1;
    // Primes the sum with the window of the imaginary pixel -1, so that the first step below,
    // adding one pixel and removing one, lands on pixel 0.
    for (int i = -half - 1; i < half; ++i)
      sum += (i >= 0 && i < length) ? line[i] : 0;
    for (int i = 0; i < length; ++i) {
      const int add = i + half;
      const int sub = i - half - 1;
      sum += (add < length) ? line[add] : 0;
      sum -= (sub >= 0) ? line[sub] : 0;
      p[i * step] = static_cast<uint8_t>(std::clamp(sum / width, 0, 255));
    }
  }
}

}  // namespace

Rgb parseHex(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') {
    throw std::invalid_argument("colour '" + hex + "' is not of the form #rrggbb");
  }
  // Maps a pair of hex digits to 0..1: "#ff8000" gives 1, 128 / 255 = 0.502 and 0.
  const auto channel = [&](int i) {
    return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
  };
  return {channel(0), channel(1), channel(2)};
}

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Canvas::Canvas(int width, int height, double scale)
    : width_(width),
      height_(height),
      scale_(scale),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  // From here on the context takes master units, which is why painters need not know the folder's
  // size.
  cairo_scale(cr_, scale_, scale_);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// The mask must be an A8 surface of the canvas's own size, as the loops use width_ and height_. A
// sigma of 4 gives sqrt(65) / 2 = 4.03, so half is 4 and the window 9 pixels wide. Below half a
// pixel the mask is left sharp.
void Canvas::blurA8(cairo_surface_t* mask, double sigmaPixels) const {
  if (sigmaPixels < 0.5)
    return;
  cairo_surface_flush(mask);
  uint8_t* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  // Three box passes approximate a gaussian of this sigma.
  const int half = std::max(
      1, static_cast<int>(std::lround(std::sqrt(4.0 * sigmaPixels * sigmaPixels + 1) / 2)));
  std::vector<int> line;
  for (int pass = 0; pass < 3; ++pass) {
    // Rows step 1 byte between pixels and a stride between lines; the column pass swaps the two.
    boxPass(data, height_, width_, 1, stride, half, line);
    boxPass(data, width_, height_, stride, 1, half, line);
  }
  cairo_surface_mark_dirty(mask);
}

void Canvas::glow(const Shape& shape, Ink ink, Rgb color, double alpha, double sigma) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_);
  cairo_t* m = cairo_create(mask);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr_, &matrix);
  // The mask takes over the canvas's current transform, including what a painter has added to it,
  // so the glow lines up with the shape.
  cairo_set_matrix(m, &matrix);
  shape(m);
  if (ink.strokeWidth > 0) {
    cairo_set_line_width(m, ink.strokeWidth);
    cairo_set_line_cap(m, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(m, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(m);
  } else {
    cairo_fill(m);
  }
  cairo_destroy(m);
  blurA8(mask, sigma * scale_);
  cairo_save(cr_);
  // The mask is already in device pixels; under the scaled matrix it would be scaled a second
  // time.
  cairo_identity_matrix(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_ADD);
  cairo_set_source_rgba(cr_, color.r, color.g, color.b, alpha);
  cairo_mask_surface(cr_, mask, 0, 0);
  cairo_restore(cr_);
  cairo_surface_destroy(mask);
}

void Canvas::paint(const Shape& shape, Ink ink, Rgb color, double alpha) {
  cairo_save(cr_);
  // cairo_save() does not cover the path, so leftovers from earlier drawing have to be dropped or
  // they would be painted too.
  cairo_new_path(cr_);
  shape(cr_);
  cairo_set_source_rgba(cr_, color.r, color.g, color.b, alpha);
  if (ink.strokeWidth > 0) {
    cairo_set_line_width(cr_, ink.strokeWidth);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr_);
  } else {
    cairo_fill(cr_);
  }
  cairo_restore(cr_);
}

void Canvas::neon(const Shape& shape, Ink ink, Rgb color, double size) {
  // A default Rgb is white, so this moves the colour 55 % of the way to white.
  const Rgb hot = mix(color, Rgb{}, 0.55);
  glow(shape, ink, color, 0.75, size * 0.22);
  glow(shape, ink, color, 0.9, size * 0.06);
  paint(shape, ink, color, 1.0);
  Ink core = ink;
  // Only strokes get the hot core, at 38 % of their width: a 10-unit line has a 3.8-unit core.
  // Fills stop at the coloured body.
  if (ink.strokeWidth > 0) {
    core.strokeWidth = ink.strokeWidth * 0.38;
    paint(shape, core, hot, 0.95);
  }
}

void Canvas::radialGlow(double cx, double cy, double r, Rgb color, double alpha, double falloff) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  // Cairo blends linearly between stops, so 17 of them trace the power curve. At t = 0.5 the
  // default falloff leaves 0.5^2.2, about 22 % of alpha; at the rim it reaches 0, so the circle
  // shows no edge.
  for (int i = 0; i <= 16; ++i) {
    const double t = i / 16.0;
    cairo_pattern_add_color_stop_rgba(p, t, color.r, color.g, color.b,
                                      alpha * std::pow(1.0 - t, falloff));
  }
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_ADD);
  cairo_set_source(cr_, p);
  cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr_);
  cairo_restore(cr_);
  cairo_pattern_destroy(p);
}

void Canvas::dither(uint32_t seed) {
  cairo_surface_flush(surface_);
  uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::mt19937 rng(seed);
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) {
      const uint32_t px = row[x];
      const int a = static_cast<int>(px >> 24);
      // Fully clear and fully opaque pixels stay as they are, and they draw no random number, so
      // the noise depends on the picture as well as the seed.
      if (a == 0 || a == 255)
        continue;
      const int d = static_cast<int>(rng() % 3) - 1;
      // The lower bound of 1 keeps a faint pixel from vanishing.
      const int na = std::clamp(a + d, 1, 255);
      const auto ch = [&](int shift) {
        // ARGB32 colours are premultiplied, so they must follow the alpha and never exceed it:
        // with alpha going from 10 to 9, a channel of 5 becomes 45 / 10 = 4.
        const int v = static_cast<int>((px >> shift) & 0xff) * na / a;
        return static_cast<uint32_t>(std::clamp(v, 0, na)) << shift;
      };
      row[x] = (static_cast<uint32_t>(na) << 24) | ch(16) | ch(8) | ch(0);
    }
  }
  cairo_surface_mark_dirty(surface_);
}

void Canvas::writePng(const std::string& path) const {
  cairo_surface_flush(surface_);
  if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path);
  }
}

void loadFonts(const std::string& boldPath, const std::string& condensedPath) {
  if (FT_Init_FreeType(&faces().library) != 0)
    throw std::runtime_error("FreeType failed to start");
  faces().bold = loadFace(boldPath);
  faces().condensed = loadFace(condensedPath);
}

void textPath(cairo_t* cr, const std::string& text, double cx, double cy, double px, bool condensed,
              double maxWidth) {
  std::lock_guard lock(textMutex());
  cairo_set_font_face(cr, condensed ? faces().condensed : faces().bold);
  cairo_set_font_size(cr, px);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  if (maxWidth > 0 && e.width > maxWidth) {
    // Width is taken to grow in proportion to font size: text 400 wide at 100 px with a limit of
    // 300 is set at 75 px. It is then measured again, because the centring below needs the new
    // extents.
    cairo_set_font_size(cr, px * maxWidth / e.width);
    cairo_text_extents(cr, text.c_str(), &e);
  }
  // Bearings lead from the pen to the ink, so removing them centres the visible glyphs rather than
  // the baseline. For cx = 100, width 40 and bearing 2 the pen starts at 78 and the ink spans 80
  // to 120.
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  cairo_text_path(cr, text.c_str());
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius over half the shorter side would make the corners overlap; a 10 by 4 box asked for 5
  // gets 2, and so round ends.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo would draw a line from the current point to the first arc.
  // Between the arcs that same joining supplies the straight sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

}  // namespace bake
