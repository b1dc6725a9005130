// A background picture's "textureScale" bakes it that much smaller than its artwork, painted
// in the artwork's units; a bad value names the entry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/bake_sprites/bake_plan.h"

namespace {

using nlohmann::json;

// Checks how the bake plan treats textureScale by parsing the real manifest, changing one entry in
// memory and handing the result to bake::readPlan. Each case starts from a freshly parsed copy, so
// an edit never reaches the next case. One test compares the pieces planned at two scales, the
// other expects an exception that identifies the entry.
json manifest() {
  std::ifstream in(FLICKBEAT_MANIFEST_PATH);
  return json::parse(in);
}

// The piece `name` of the output `path`; fails the test when there is none.
bake::Piece piece(const bake::BakePlan& plan, const std::string& path, const std::string& name) {
  const auto out = std::find_if(plan.outputs.begin(), plan.outputs.end(),
                                [&](const bake::Output& o) { return o.path == path; });
  if (out == plan.outputs.end()) {
    // ASSERT macros need a void function, so this records a failure and returns a default piece;
    // the caller's comparisons still run.
    ADD_FAILURE() << "no output " << path;
    return {};
  }
  const auto p = std::find_if(out->pieces.begin(), out->pieces.end(),
                              [&](const bake::Piece& q) { return q.name == name; });
  if (p == out->pieces.end()) {
    ADD_FAILURE() << "no piece " << name << " in " << path;
    return {};
  }
  return *p;
}

struct Case {
  const char* atlas;
  const char* pattern;
  const char* name;
};

TEST(tools_bake_sprites_Plan, ABackgroundTextureScaleBakesTheArtworkSmaller) {
  const Case cases[] = {
      {"backgroundDotsSprites", "dots-{class}-1", "dots-iPadPro12-1"},
      {"gradientSprites", "bottomGradient-{class}", "bottomGradient-iPadPro12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    json m = manifest();
    json& entry = m["deviceAtlases"][c.atlas][c.pattern];
    const std::string path = std::string("Sprites/iPadPro12/") + c.atlas;
    // Set explicitly, so the baseline does not depend on the scale the manifest carries.
    entry["textureScale"] = 1;
    const bake::Piece full = piece(bake::readPlan(m), path, c.name);
    entry["textureScale"] = 0.5;
    const bake::Piece half = piece(bake::readPlan(m), path, c.name);
    // Half a pixel of tolerance admits the rounding of an odd side: 101 halves to 50.5, and both
    // 50 and 51 pass.
    EXPECT_NEAR(half.width, full.width * 0.5, 0.5);
    EXPECT_NEAR(half.height, full.height * 0.5, 0.5);
    // The painter still sees the artwork's size in units.
    EXPECT_DOUBLE_EQ(full.scale, 1);
    EXPECT_DOUBLE_EQ(half.scale, 0.5);
    EXPECT_EQ(half.tile, full.tile);
  }
}

TEST(tools_bake_sprites_Plan, ABadBackgroundTextureScaleNamesTheEntry) {
  for (const json& bad : {json(0), json(1.5), json("half")}) {
    json m = manifest();
    m["deviceAtlases"]["backgroundDotsSprites"]["dots-{class}-2"]["textureScale"] = bad;
    try {
      // An exception of another type is not caught below, and GoogleTest then fails the test.
      bake::readPlan(m);
      ADD_FAILURE() << "accepted " << bad.dump();
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("dots-"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("textureScale"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
