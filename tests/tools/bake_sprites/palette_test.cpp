// The pictures quantize.sh turned into palette PNGs look like the full-colour bake: the baker
// draws the whole tree again, untouched, into this test's own folder, and every palette
// picture of the shipped tree is compared with its full-colour twin, colours weighted by
// alpha (a colour nobody sees under alpha 0 may change freely).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/bake_sprites/asset_tree.h"

namespace {

namespace fs = std::filesystem;

// In 0-255 steps of a premultiplied channel. The mean is what tells a good palette from a
// poor one (at pngquant quality 80 the atlases and the ramp go well over it); the largest
// only catches a picture gone wrong, as dithering leaves a few pixels far off in a good one.
constexpr int MOST_PIXEL_DIFFERENCE = 96;
constexpr double MOST_MEAN_DIFFERENCE = 1.0;
constexpr unsigned char PALETTE_COLOUR_TYPE = 3;

struct Difference {
  int largest = 0;
  double mean = 0.0;
};

using Pixels = std::unique_ptr<stbi_uc, decltype(&stbi_image_free)>;

Pixels load(const fs::path& path, int* w, int* h) {
  int channels = 0;
  return Pixels(stbi_load(path.c_str(), w, h, &channels, 4), stbi_image_free);
}

// The PNG header's colour type: 3 is an indexed (palette) picture.
bool isPalette(const fs::path& path) {
  const auto bytes = asset_tree::readFile(path);
  return bytes && bytes->size() > 25 &&
         static_cast<unsigned char>((*bytes)[25]) == PALETTE_COLOUR_TYPE;
}

int premultiplied(const stbi_uc* px, int c) {
  return c == 3 ? px[3] : (px[c] * px[3] + 127) / 255;
}

// Over the pixels either picture covers, so a sprite with much empty space around it counts
// as much as a full-screen one. Absent when either picture is unreadable or the two differ in size.
std::optional<Difference> compare(const fs::path& a, const fs::path& b) {
  int wa = 0, ha = 0, wb = 0, hb = 0;
  const Pixels pa = load(a, &wa, &ha), pb = load(b, &wb, &hb);
  if (!pa || !pb || wa != wb || ha != hb)
    return std::nullopt;
  Difference d;
  double sum = 0.0;
  long covered = 0;
  const long count = static_cast<long>(wa) * ha;
  for (long i = 0; i < count; ++i) {
    const stbi_uc* x = pa.get() + 4 * i;
    const stbi_uc* y = pb.get() + 4 * i;
    if (x[3] == 0 && y[3] == 0)
      continue;
    ++covered;
    for (int c = 0; c < 4; ++c) {
      const int diff = std::abs(premultiplied(x, c) - premultiplied(y, c));
      d.largest = std::max(d.largest, diff);
      sum += diff;
    }
  }
  d.mean = covered > 0 ? sum / (4.0 * covered) : 0.0;
  return d;
}

fs::path bakeFullColour() {
  const fs::path out = fs::path(::testing::TempDir()) / "flickbeat_full_colour_bake";
  fs::remove_all(out);
  const std::string command = std::string("'") + BAKE_SPRITES_PROGRAM + "' --manifest '" +
                              FLICKBEAT_MANIFEST_PATH + "' --out '" + out.string() +
                              "' > /dev/null";
  return std::system(command.c_str()) == 0 ? out : fs::path();
}

TEST(tools_bake_sprites_palette, PalettePicturesLookLikeTheFullColourBake) {
  const fs::path fullColour = bakeFullColour();
  ASSERT_FALSE(fullColour.empty()) << "the baker failed";
  const fs::path shipped = asset_tree::root() / "Sprites";
  std::vector<std::pair<std::string, Difference>> measured;
  for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
    if (entry.path().extension() != ".png" || !isPalette(entry.path()))
      continue;
    const fs::path relative = fs::relative(entry.path(), shipped);
    const auto d = compare(entry.path(), fullColour / "Sprites" / relative);
    ASSERT_TRUE(d) << relative << ": no full-colour twin of the same size";
    EXPECT_LE(d->largest, MOST_PIXEL_DIFFERENCE) << relative;
    EXPECT_LE(d->mean, MOST_MEAN_DIFFERENCE) << relative;
    measured.emplace_back(relative.string(), *d);
  }
  std::sort(measured.begin(), measured.end(),
            [](const auto& a, const auto& b) { return a.second.mean > b.second.mean; });
  std::printf("%zu palette pictures, worst first:\n", measured.size());
  for (std::size_t i = 0; i < std::min<std::size_t>(measured.size(), 5); ++i) {
    std::printf("  %s: largest %d, mean %.3f\n", measured[i].first.c_str(),
                measured[i].second.largest, measured[i].second.mean);
  }
  EXPECT_FALSE(measured.empty()) << "quantize.sh made no palette picture";
  fs::remove_all(fullColour);
}

}  // namespace
