// The atlas packer wastes little: three equal background tiles fill their texture, the game's
// own mixed sets fill it well, and every layout keeps each picture whole, apart and padded,
// inside the largest side allowed and trimmed to what it uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/bake_sprites/atlas.h"

namespace {

using bake::ATLAS_PAD;
using bake::AtlasLayout;
using bake::AtlasRect;
using Sizes = std::vector<std::pair<int, int>>;

constexpr int MAX_SIDE = 4096;

Sizes repeated(std::pair<int, int> size, int count) {
  return Sizes(static_cast<std::size_t>(count), size);
}

Sizes concat(std::initializer_list<Sizes> parts) {
  Sizes all;
  for (const Sizes& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

double fill(const Sizes& sizes, const AtlasLayout& layout) {
  double used = 0;
  for (const auto& [w, h] : sizes)
    used += static_cast<double>(w) * h;
  return used / (static_cast<double>(layout.width) * layout.height);
}

// The rectangles grown by their padding do not meet.
bool apart(const AtlasRect& a, const AtlasRect& b) {
  return a.x + a.w + 2 * ATLAS_PAD <= b.x || b.x + b.w + 2 * ATLAS_PAD <= a.x ||
         a.y + a.h + 2 * ATLAS_PAD <= b.y || b.y + b.h + 2 * ATLAS_PAD <= a.y;
}

void expectSound(const Sizes& sizes, const AtlasLayout& layout, int maxSide) {
  ASSERT_EQ(layout.rects.size(), sizes.size());
  EXPECT_LE(layout.width, maxSide);
  EXPECT_LE(layout.height, maxSide);
  int right = 0, bottom = 0;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const AtlasRect& r = layout.rects[i];
    EXPECT_EQ(std::make_pair(r.w, r.h), sizes[i]) << "picture " << i;
    EXPECT_GE(r.x, ATLAS_PAD) << "picture " << i;
    EXPECT_GE(r.y, ATLAS_PAD) << "picture " << i;
    right = std::max(right, r.x + r.w + ATLAS_PAD);
    bottom = std::max(bottom, r.y + r.h + ATLAS_PAD);
    for (std::size_t j = i + 1; j < sizes.size(); ++j)
      EXPECT_TRUE(apart(r, layout.rects[j])) << "pictures " << i << " and " << j;
  }
  // Trimmed: the last column and row hold a picture's padding.
  EXPECT_EQ(layout.width, right);
  EXPECT_EQ(layout.height, bottom);
}

struct Case {
  const char* what;
  Sizes sizes;
  double leastFill;
};

TEST(tools_bake_sprites_Atlas, PacksWithLittleWasteAndEveryPicturePaddedApart) {
  const Case cases[] = {
      {"three star tiles", repeated({1024, 1024}, 3), 0.95},
      {"three noise tiles", repeated({512, 512}, 3), 0.95},
      {"two gradients", repeated({803, 683}, 2), 0.95},
      {"scroll elements at 2160",
       concat({repeated({640, 640}, 5), repeated({280, 280}, 5), {{130, 130}, {1, 1}}}), 0.9},
      {"player figure at 2160", {{1, 1}, {110, 110}, {70, 70}, {620, 620}, {440, 440}}, 0.85},
      {"mixed shapes",
       {{300, 200},
        {200, 300},
        {256, 256},
        {128, 256},
        {256, 128},
        {64, 64},
        {64, 64},
        {64, 64},
        {64, 64},
        {150, 100},
        {100, 150},
        {90, 90},
        {33, 17}},
       0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AtlasLayout layout = bake::packAtlas(c.sizes, MAX_SIDE);
    expectSound(c.sizes, layout, MAX_SIDE);
    EXPECT_GE(fill(c.sizes, layout), c.leastFill) << layout.width << " x " << layout.height;
  }
}

TEST(tools_bake_sprites_Atlas, KeepsWithinTheLargestSideOrSaysTheyDoNotFit) {
  // The scroll elements pack tightest as a strip 4072 pixels tall; a 2048 side asks for rows.
  const Sizes scroll =
      concat({repeated({640, 640}, 5), repeated({280, 280}, 5), {{130, 130}, {1, 1}}});
  expectSound(scroll, bake::packAtlas(scroll, 2048), 2048);
  EXPECT_THROW(bake::packAtlas(repeated({1000, 1000}, 5), 2048), std::runtime_error);
  EXPECT_THROW(bake::packAtlas({{2046, 10}}, 2048), std::runtime_error);
  expectSound({{2044, 10}}, bake::packAtlas({{2044, 10}}, 2048), 2048);
}

}  // namespace
