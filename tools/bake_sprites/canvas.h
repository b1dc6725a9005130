// Canvas: one cairo image surface plus the drawing helpers every painter shares (neon glows by
// blurring a shape's mask, soft radial glows, dithering, text through DejaVu). Painters draw in
// master units (the 2160 folder's pixels); the canvas scales them to the folder being baked.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace bake {

struct Rgb {
  double r = 1, g = 1, b = 1;
};

/// "#rrggbb" to a colour; throws std::invalid_argument with the text on bad input.
Rgb parseHex(const std::string& hex);
/// Linear mix: t = 0 gives a, t = 1 gives b.
Rgb mix(Rgb a, Rgb b, double t);

/// Builds a path (in master units) on the given context; the caller fills or strokes it.
using Shape = std::function<void(cairo_t*)>;

/// How a shape's mask is made before it is blurred into a glow.
struct Ink {
  double strokeWidth = 0;  ///< 0 fills the shape; otherwise strokes it this wide (master units)
};

class Canvas {
 public:
  /// A transparent surface of `width` × `height` pixels on which one master unit is `scale` pixels.
  Canvas(int width, int height, double scale);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  /// Size in master units.
  double w() const { return width_ / scale_; }
  double h() const { return height_ / scale_; }
  double scale() const { return scale_; }

  /// Adds (additive blending) the shape's mask blurred by `sigma` master units, in `color` ×
  /// `alpha`.
  void glow(const Shape& shape, Ink ink, Rgb color, double alpha, double sigma);
  /// Draws the shape itself with OVER blending.
  void paint(const Shape& shape, Ink ink, Rgb color, double alpha);
  /// A neon stroke or fill: wide bloom, tight glow, coloured body, white-hot core.
  void neon(const Shape& shape, Ink ink, Rgb color, double size);
  /// A soft round glow (one radial gradient) centred at (cx, cy), radius r, added to the picture.
  void radialGlow(double cx, double cy, double r, Rgb color, double alpha, double falloff = 2.2);
  /// ±1 step of noise per channel, seeded, so wide gradients do not band.
  void dither(uint32_t seed);
  /// Writes the surface as PNG; throws std::runtime_error naming the path on failure.
  void writePng(const std::string& path) const;

 private:
  void blurA8(cairo_surface_t* mask, double sigmaPixels) const;

  int width_, height_;
  double scale_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

/// Loads the bold and condensed bold faces used for wordmarks and labels; call once.
void loadFonts(const std::string& boldPath, const std::string& condensedPath);

/// Adds `text` centred on (cx, cy), `px` units tall (smaller when it would be wider than
/// `maxWidth`, if given), in the bold (or condensed bold) face to the current path of `cr`.
void textPath(cairo_t* cr, const std::string& text, double cx, double cy, double px,
              bool condensed = false, double maxWidth = 0);

/// Rounded rectangle path.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

}  // namespace bake
