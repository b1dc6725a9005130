// Preference stores: typed round trips and defaults in both backends, persistence across a
// reopen, and a corrupt file moved aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/sqlite_preference_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path freshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() /
                       ("flickbeat_prefs_" + name + "_" +
                        std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct Backend {
  const char* name;
  std::function<std::unique_ptr<PreferenceStore>(const fs::path&)> open;
};

class PreferenceStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  fs::path dir = freshDir(GetParam().name);
  fs::path file = dir / "prefs.sqlite";
};

TEST_P(PreferenceStoreTest, EntriesRoundTripWithTheirTypesAndDefaults) {
  auto store = GetParam().open(file);
  EXPECT_EQ(store->getInt("missing", 7), 7);
  EXPECT_FLOAT_EQ(store->getFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(store->getString("missing", "none"), "none");

  store->setInt("hearts", 42);
  store->setFloat("settings_latency", -0.125f);
  store->setString("name", "héllo \"quoted\" ' ; DROP TABLE prefs; --");
  EXPECT_EQ(store->getInt("hearts", 0), 42);
  EXPECT_FLOAT_EQ(store->getFloat("settings_latency", 0), -0.125f);
  EXPECT_EQ(store->getString("name", ""), "héllo \"quoted\" ' ; DROP TABLE prefs; --");

  // An entry of another type reads as the default.
  EXPECT_EQ(store->getString("hearts", "d"), "d");
  EXPECT_EQ(store->getInt("name", -1), -1);
  EXPECT_FLOAT_EQ(store->getFloat("hearts", 9.0f), 9.0f);

  store->setString("hearts", "now text");
  EXPECT_EQ(store->getInt("hearts", -2), -2);
  EXPECT_TRUE(store->hasKey("hearts"));
  store->deleteKey("hearts");
  EXPECT_FALSE(store->hasKey("hearts"));
  store->deleteAll();
  EXPECT_FALSE(store->hasKey("name"));
}

INSTANTIATE_TEST_SUITE_P(
    Backends, PreferenceStoreTest,
    ::testing::Values(
        Backend{"memory", [](const fs::path&) { return makeMemoryPreferenceStore(); }},
        Backend{"sqlite", [](const fs::path& f) { return openSqlitePreferenceStore(f); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePreferenceStoreTest, EntriesSurviveClosingAndReopening) {
  const fs::path file = freshDir("reopen") / "nested" / "prefs.sqlite";
  {
    auto store = openSqlitePreferenceStore(file);
    store->setInt("game_progress_total", 12);
    store->setFloat("f", 0.1f);
    store->setString("s", "kept");
    store->setInt("gone", 1);
    store->deleteKey("gone");
  }
  auto store = openSqlitePreferenceStore(file);
  EXPECT_EQ(store->getInt("game_progress_total", 0), 12);
  EXPECT_FLOAT_EQ(store->getFloat("f", 0), 0.1f);
  EXPECT_EQ(store->getString("s", ""), "kept");
  EXPECT_FALSE(store->hasKey("gone"));
}

TEST(SqlitePreferenceStoreTest, CorruptFileIsMovedAsideAndAFreshStoreUsed) {
  const fs::path dir = freshDir("corrupt");
  const fs::path file = dir / "prefs.sqlite";
  {
    std::ofstream garbage(file, std::ios::binary);
    garbage << std::string(4096, '\x7f') << "not a database";
  }
  LogCapture capture;
  auto store = openSqlitePreferenceStore(file);
  EXPECT_TRUE(capture.contains("moved it to"));
  store->setInt("fresh", 1);
  EXPECT_EQ(store->getInt("fresh", 0), 1);

  int asideFiles = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("prefs.sqlite.corrupt-", 0) == 0) {
      ++asideFiles;
      EXPECT_EQ(fs::file_size(entry.path()), 4096u + 14u);  // the old bytes, untouched
    }
  }
  EXPECT_EQ(asideFiles, 1);
  store.reset();
  EXPECT_EQ(openSqlitePreferenceStore(file)->getInt("fresh", 0), 1);
}

TEST(SqlitePreferenceStoreTest, AnUnopenablePathFallsBackToMemory) {
  const fs::path dir = freshDir("unopenable");
  const fs::path file = dir / "is_a_dir";
  fs::create_directories(file);
  LogCapture capture;
  auto store = openSqlitePreferenceStore(file);
  store->setInt("k", 3);
  EXPECT_EQ(store->getInt("k", 0), 3);
  EXPECT_TRUE(fs::is_directory(file));  // not a store file: left where it is
  EXPECT_TRUE(capture.contains("in memory only"));
}

}  // namespace
}  // namespace engine
