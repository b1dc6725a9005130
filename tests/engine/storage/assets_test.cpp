// Assets: text by extension-less path, and paths that must not leave the asset root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/storage/assets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(base);
    fs::create_directories(root / "Songs");
    write(root / "Songs" / "SongsConfig.json", "{\"tiers\": []}");
    write(root / "Locales" / "en-US.txt", "plain");
    write(base / "secret.json", "outside");
    fs::create_symlink(base / "secret.json", root / "Songs" / "link.json");
  }
  static void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // One folder per test: ctest runs the tests of this file side by side.
  fs::path base = fs::temp_directory_path() /
                  ("flickbeat_assets_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  fs::path root = base / "assets";
  Assets assets{root};
};

TEST_F(AssetsTest, ReadsTextAsJsonThenTxt) {
  EXPECT_EQ(assets.readText("Songs/SongsConfig"), "{\"tiers\": []}");
  EXPECT_EQ(assets.readText("Locales/en-US"), "plain");
  EXPECT_FALSE(assets.readText("Songs/Missing").has_value());
  EXPECT_TRUE(assets.exists("Songs/SongsConfig", ".json"));
  EXPECT_FALSE(assets.exists("Songs/SongsConfig", ".png"));
}

TEST_F(AssetsTest, RefusesPathsThatCouldLeaveTheRoot) {
  const std::string withNul("Songs/Songs\0Config", 18);
  for (const std::string& path : {std::string("../secret"), std::string("Songs/../../secret"),
                                  std::string("/etc/passwd"), std::string("Songs\\..\\..\\secret"),
                                  withNul, std::string("Songs/link"), std::string("..")}) {
    LogCapture capture;
    EXPECT_FALSE(assets.readText(path).has_value()) << path;
    EXPECT_EQ(capture.count("Assets: refused"), 1) << path;
  }
  // A harmless name with dots is not a ".." segment.
  write(root / "Songs" / "a..b.json", "ok");
  EXPECT_EQ(assets.readText("Songs/a..b"), "ok");
}

}  // namespace
}  // namespace engine
