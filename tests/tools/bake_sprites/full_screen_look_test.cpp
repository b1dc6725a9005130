// The pictures baked smaller than their artwork keep their look: painted as the manifest asks
// and drawn on a real GL context at the artwork's size, one artwork pixel to one screen pixel
// (the largest screens), the ramp's edge, the masks' edge and the background's soft glows match
// the full-size picture within a small tolerance, while a picture baked much smaller shows the
// loss.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/scene_object.h"
#include "tests/engine/render/render_fixture.h"
#include "tools/bake_sprites/bake_plan.h"
#include "tools/bake_sprites/canvas.h"

namespace {

using nlohmann::json;

constexpr int FOLDER = 2160;
constexpr char BACKGROUND_CLASS[] = "iPadPro12";
// A row where the ramp's slanted outer edge runs well inside the picture, past the far fade.
constexpr double EDGE_ROW = 0.4;

const json& manifest() {
  static const json m = [] {
    std::ifstream in(FLICKBEAT_MANIFEST_PATH);
    return json::parse(in);
  }();
  return m;
}

// The cairo surface (premultiplied, native-endian ARGB) as straight RGBA, row 0 at the top.
engine::Image toImage(cairo_surface_t* surface) {
  engine::Image image;
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = row[x];
      const unsigned a = p >> 24;
      std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
      for (int c = 0; c < 3; ++c) {
        const unsigned v = (p >> (16 - 8 * c)) & 0xff;
        out[c] = static_cast<std::uint8_t>(a ? std::min(255u, (v * 255 + a / 2) / a) : 0);
      }
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  return image;
}

struct Painted {
  engine::Image image;
  double scale = 1;  ///< picture pixels per artwork pixel
};

// The piece `name` of the output `path` in the plan of `m`; `artworkScale` turns the piece's
// scale into picture pixels per artwork pixel.
Painted paintPiece(const json& m, const std::string& path, const std::string& name,
                   double artworkScale) {
  const bake::BakePlan plan = bake::readPlan(m);
  const auto out = std::find_if(plan.outputs.begin(), plan.outputs.end(),
                                [&](const bake::Output& o) { return o.path == path; });
  if (out == plan.outputs.end())
    return {};
  const auto piece = std::find_if(out->pieces.begin(), out->pieces.end(),
                                  [&](const bake::Piece& p) { return p.name == name; });
  if (piece == out->pieces.end())
    return {};
  bake::Canvas canvas(piece->width, piece->height, piece->scale);
  const bake::SpriteDef def(name, *piece->entry, plan.palette,
                            bake::seedFor(name, piece->entry->value("seed", 0)));
  bake::findPainter(def.text("paint"))(canvas, def);
  cairo_surface_flush(canvas.surface());
  return {toImage(canvas.surface()), piece->scale * artworkScale};
}

// The picture `name` of the largest folder, baked at `textureScale` of its artwork's size.
Painted paint(const std::string& name, double textureScale) {
  json m = manifest();
  m["sprites"][name]["textureScale"] = textureScale;
  return paintPiece(m, "Sprites/" + std::to_string(FOLDER) + "/" + name, name, 2160.0 / FOLDER);
}

// The background picture `pattern` of `atlas`, for the largest screens, at `textureScale`.
Painted paintBackground(const std::string& atlas, const std::string& pattern, double textureScale) {
  json m = manifest();
  m["deviceAtlases"][atlas][pattern]["textureScale"] = textureScale;
  std::string name = pattern;
  name.replace(name.find("{class}"), 7, BACKGROUND_CLASS);
  return paintPiece(m, "Sprites/" + std::string(BACKGROUND_CLASS) + "/" + atlas, name, 1);
}

// The first brightest pixel of the edge row's left half: the core of the ramp's outer neon
// line, or the first fully opaque pixel of a mask.
int edgeColumn(const engine::Image& image) {
  const int y = static_cast<int>(image.height * EDGE_ROW);
  int column = 0;
  float brightest = -1;
  for (int x = 0; x < image.width / 2; ++x) {
    const engine::Color c = image.pixel(x, y);
    const float light = c.a * (c.r + c.g + c.b);
    if (light > brightest + 1e-4f) {
      brightest = light;
      column = x;
    }
  }
  return column;
}

// The first brightest pixel of the whole picture: the core of a glow.
std::pair<int, int> brightestPixel(const engine::Image& image) {
  std::pair<int, int> at{0, 0};
  float brightest = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const engine::Color c = image.pixel(x, y);
      const float light = c.a * (c.r + c.g + c.b);
      if (light > brightest + 1e-4f) {
        brightest = light;
        at = {x, y};
      }
    }
  }
  return at;
}

struct Difference {
  float largest = 0;  ///< the worst channel of any pixel
  float mean = 0;     ///< over every channel of every pixel
};

Difference compare(const engine::Image& a, const engine::Image& b) {
  Difference d;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
    const float delta = std::abs(a.rgba[i] - b.rgba[i]) / 255.0f;
    d.largest = std::max(d.largest, delta);
    sum += delta;
  }
  d.mean = a.rgba.empty() ? 1 : static_cast<float>(sum / static_cast<double>(a.rgba.size()));
  return d;
}

class FullScreenLook : public engine::RenderTest {
 protected:
  // The picture drawn at its artwork's size, the artwork pixel (column, row) at the centre of
  // the view.
  engine::Image draw(const Painted& p, int column, int row) {
    auto& object = engine::SceneObject::create("Picture");
    auto sprite = std::make_shared<engine::Sprite>(
        *engine::Sprite::whole(engine::Texture::fromImage(p.image)));
    sprite->pixelsPerUnit = static_cast<float>(engine::PIXELS_PER_UNIT * p.scale);
    const engine::Vec2 size = sprite->worldSize();
    object.setLocalPosition({size.x / 2 - column / engine::PIXELS_PER_UNIT,
                             row / engine::PIXELS_PER_UNIT - size.y / 2, 0});
    object.addComponent<engine::SpriteRenderer>().setSprite(std::move(sprite));
    const engine::Image frame = render();
    object.destroy();
    app_.app->step();  // frees it, so the next picture is drawn alone
    return frame;
  }
  // Full size against `textureScale`, both centred on the full picture's edge.
  Difference edgeDifference(const std::string& name, double textureScale) {
    const Painted full = paint(name, 1);
    const Painted small = paint(name, textureScale);
    EXPECT_FALSE(full.image.empty() || small.image.empty()) << name;
    const int column = edgeColumn(full.image);
    const int row = static_cast<int>(full.image.height * EDGE_ROW);
    const engine::Image before = draw(full, column, row);
    return compare(before, draw(small, column, row));
  }
  // The same for a background picture, both centred on the full picture's brightest pixel.
  Difference glowDifference(const std::string& atlas, const std::string& pattern,
                            double textureScale) {
    const Painted full = paintBackground(atlas, pattern, 1);
    const Painted small = paintBackground(atlas, pattern, textureScale);
    EXPECT_FALSE(full.image.empty() || small.image.empty()) << pattern;
    const auto [column, row] = brightestPixel(full.image);
    const engine::Image before = draw(full, column, row);
    return compare(before, draw(small, column, row));
  }
};

struct Case {
  const char* name;
  double textureScale;
  bool lookKept;
};

TEST_F(FullScreenLook, TheEdgeOfAHalfSizePictureMatchesTheFullSizeOne) {
  const Case cases[] = {
      {"ramp", 0.5, true},      {"ramp_flat", 0.5, true}, {"mask", 0.5, true},
      {"masklines", 0.5, true}, {"ramp", 0.25, false},    {"mask", 0.25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.textureScale));
    const Difference d = edgeDifference(c.name, c.textureScale);
    // One edge pixel may come out of the antialiasing a little differently; the edge as a whole
    // may not.
    const bool kept = d.largest <= 0.4f && d.mean <= 0.006f;
    EXPECT_EQ(kept, c.lookKept) << "largest " << d.largest << ", mean " << d.mean;
  }
}

struct BackgroundCase {
  const char* atlas;
  const char* pattern;
  std::optional<double> textureScale;  ///< absent: as the manifest bakes it
  bool lookKept;
};

TEST_F(FullScreenLook, ShrunkBackgroundGlowsMatchTheirArtwork) {
  const BackgroundCase cases[] = {
      {"backgroundDotsSprites", "dots-{class}-1", std::nullopt, true},
      {"backgroundDotsSprites", "dots-{class}-2", std::nullopt, true},
      {"backgroundDotsSprites", "dots-{class}-3", std::nullopt, true},
      {"gradientSprites", "bottomGradient-{class}", std::nullopt, true},
      {"gradientSprites", "topGradient-{class}", std::nullopt, true},
      {"backgroundDotsSprites", "dots-{class}-1", 0.25, false},
      // The stars are sharp points: at half size they lose their cores.
      {"backgroundStarsSprites", "stars-{class}-1", 0.5, false},
  };
  for (const BackgroundCase& c : cases) {
    const double scale = c.textureScale.value_or(
        manifest().at("deviceAtlases").at(c.atlas).at(c.pattern).value("textureScale", 1.0));
    SCOPED_TRACE(std::string(c.pattern) + " at " + std::to_string(scale));
    const Difference d = glowDifference(c.atlas, c.pattern, scale);
    // A glow is its brightness everywhere, its core included: no pixel may move much.
    EXPECT_EQ(d.largest <= 0.1f, c.lookKept) << "largest " << d.largest;
  }
}

}  // namespace
