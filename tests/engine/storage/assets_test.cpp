// Assets: text by extension-less path, and paths that must not leave the asset root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/assets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test gets a root with two readable assets, a file just outside it, and a link inside the
// root that leads to that outside file. The member initialisers run in declaration order, so root
// needs base and assets needs root, and Assets is built before SetUp creates any folder.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(base);
    fs::create_directories(root / "Songs");
    write(root / "Songs" / "SongsConfig.json", "{\"tiers\": []}");
    write(root / "Locales" / "en-US.txt", "plain");
    write(base / "secret.json", "outside");
    // The link points at a file that exists, so following it would give readable text.
    // "Songs/link" contains no "..", so the refusal has to come from where the link leads, not
    // from its spelling.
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
  // With an explicit extension there is no fallback: the .json file does not answer for .png.
  EXPECT_FALSE(assets.exists("Songs/SongsConfig", ".png"));
}

TEST_F(AssetsTest, RefusesPathsThatCouldLeaveTheRoot) {
  // The length is given because a plain C string would end at the NUL: "Songs/Songs" is 11 bytes,
  // the NUL 1 and "Config" 6, which makes 18.
  const std::string withNul("Songs/Songs\0Config", 18);
  for (const std::string& path : {std::string("../secret"), std::string("Songs/../../secret"),
                                  std::string("/etc/passwd"), std::string("Songs\\..\\..\\secret"),
                                  withNul, std::string("Songs/link"), std::string("..")}) {
    // A new capture for each path lets the count below mean one refusal line per path, not a
    // running total.
    LogCapture capture;
    EXPECT_FALSE(assets.readText(path).has_value()) << path;
    EXPECT_EQ(capture.count("Assets: refused"), 1) << path;
  }
  // A harmless name with dots is not a ".." segment.
  write(root / "Songs" / "a..b.json", "ok");
  EXPECT_EQ(assets.readText("Songs/a..b"), "ok");
}

// Holds each fetch so the test decides when bytes arrive, like a network would.
struct FakeFetcher : AssetFetcher {
  struct Call {
    std::string file;
    fs::path destination;
    // Kept so that the test can report, finish or fail long after fetch() has returned.
    std::shared_ptr<PrefetchState> state;
  };
  // The list is held by reference because the fetcher is handed over to Assets, while the fixture
  // still has to read what was asked for.
  explicit FakeFetcher(std::vector<Call>& calls) : calls(calls) {}
  void fetch(const std::string& file, const fs::path& destination,
             std::shared_ptr<PrefetchState> state) override {
    calls.push_back({file, destination, std::move(state)});
  }
  std::vector<Call>& calls;
};

class PrefetchTest : public AssetsTest {
 protected:
  void SetUp() override {
    // The base set-up must run too: it clears the folder and writes the files that the prefetch
    // tests expect to find.
    AssetsTest::SetUp();
    assets.setFetcher(std::make_unique<FakeFetcher>(calls));
  }
  std::vector<FakeFetcher::Call> calls;
};

TEST_F(PrefetchTest, AnAssetAlreadyThereIsDoneAtOnce) {
  const Prefetch p = assets.prefetch("Songs/SongsConfig", ".json");
  EXPECT_TRUE(p->succeeded());
  EXPECT_EQ(p->progress(), 1.0);
  // The file on disk is enough to succeed; the fetcher is not asked at all.
  EXPECT_TRUE(calls.empty());
}

TEST_F(PrefetchTest, AMissingAssetIsFetchedOnceWithProgressThenReadable) {
  const Prefetch first = assets.prefetch("Songs/Tune", ".ogg");
  const Prefetch second = assets.prefetch("Songs/Tune", ".ogg");
  ASSERT_EQ(calls.size(), 1u);
  // The second ask comes while the first is still pending, so it shares the same state and starts
  // no second download.
  EXPECT_EQ(first, second);
  EXPECT_EQ(calls[0].file, "Songs/Tune.ogg");
  EXPECT_EQ(calls[0].destination, root / "Songs" / "Tune.ogg");
  EXPECT_EQ(first->status(), PrefetchState::Status::PENDING);

  // A total of 0 means the size is unknown; progress has to stay 0.0 and not become the result of
  // 0 / 0.
  calls[0].state->report(0, 0);
  EXPECT_EQ(first->progress(), 0.0);  // size not known yet
  calls[0].state->report(250, 1000);
  EXPECT_DOUBLE_EQ(first->progress(), 0.25);
  // The fake fetcher only records calls, so the test writes the file itself, before finish(), as
  // readBytes below needs it in place.
  write(calls[0].destination, "OggS...");
  calls[0].state->finish();
  // Taken at face value this would pull progress back to 10 / 1000 = 0.01; once finished, the
  // state stays at 1.0.
  calls[0].state->report(10, 1000);  // late reports change nothing
  EXPECT_TRUE(first->succeeded());
  EXPECT_EQ(first->progress(), 1.0);
  EXPECT_EQ(assets.readBytes("Songs/Tune", ".ogg"), "OggS...");

  EXPECT_TRUE(assets.prefetch("Songs/Tune", ".ogg")->succeeded());
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PrefetchTest, AFailureIsLoggedAndTheNextAskTriesAgain) {
  const Prefetch p = assets.prefetch("Songs/Tune", ".ogg");
  calls[0].state->report(300, 1000);
  LogCapture capture;
  calls[0].state->fail("HTTP 404");
  EXPECT_EQ(p->status(), PrefetchState::Status::FAILED);
  EXPECT_EQ(p->error(), "HTTP 404");
  // Failing keeps the last reported progress, 300 / 1000, and does not reset it to 0 or jump to 1.
  EXPECT_DOUBLE_EQ(p->progress(), 0.3);
  EXPECT_EQ(capture.count("Assets: could not fetch \"Songs/Tune.ogg\": HTTP 404"), 1);

  const Prefetch again = assets.prefetch("Songs/Tune", ".ogg");
  // A failed state is not shared with later callers: asking again gives a new state and a second
  // fetch, while p keeps its error.
  EXPECT_NE(again, p);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PrefetchTest, RefusedPathsAndMissingFetcherFailWithoutFetching) {
  // The last path has no ".." in it: a backslash alone is enough to be refused.
  for (const char* path : {"../secret", "/etc/passwd", "Songs\\x"}) {
    LogCapture capture;
    const Prefetch p = assets.prefetch(path, ".ogg");
    EXPECT_EQ(p->status(), PrefetchState::Status::FAILED) << path;
    EXPECT_EQ(capture.count("the path is refused"), 1) << path;
  }
  EXPECT_TRUE(calls.empty());

  // Without a fetcher the prefetch fails at once, so a caller waiting on the status is not left
  // pending for good.
  Assets bare{root};
  LogCapture capture;
  EXPECT_EQ(bare.prefetch("Songs/Tune", ".ogg")->status(), PrefetchState::Status::FAILED);
  EXPECT_EQ(capture.count("nothing here can fetch it"), 1);
}

}  // namespace
}  // namespace engine
