// The SQLite preference store: the shared contract, persistence across a reopen, and files
// that cannot be used.
#include <fstream>

#include "engine/core/log.h"
#include "engine/storage/sqlite_preference_store.h"
#include "tests/engine/storage/preference_store_contract.h"

namespace engine {
namespace {

// The fixture passes a path in a folder it has just emptied, so each contract test starts without
// a database file.
INSTANTIATE_TEST_SUITE_P(Sqlite, PreferenceStoreTest,
                         ::testing::Values(Backend{
                             "sqlite",
                             [](const fs::path& f) { return openSqlitePreferenceStore(f); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePreferenceStoreTest, EntriesSurviveClosingAndReopening) {
  // freshDir does not make "nested", so opening the store has to create the missing folder.
  const fs::path file = freshDir("reopen") / "nested" / "prefs.sqlite";
  {
    auto store = openSqlitePreferenceStore(file);
    store->setInt("game_progress_total", 12);
    store->setFloat("f", 0.1f);
    store->setString("s", "kept");
    store->setInt("gone", 1);
    // A deletion has to reach the file too; dropping the key from memory alone would bring it back
    // on reopening.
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
    // These bytes do not begin with the header that SQLite expects of a database, so the file
    // cannot be taken for one. They come to 4096 + 14 = 4110, the size checked below.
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
    // Only the start of the name is compared, as the rest of it is not fixed by this test.
    if (name.rfind("prefs.sqlite.corrupt-", 0) == 0) {
      ++asideFiles;
      EXPECT_EQ(fs::file_size(entry.path()), 4096u + 14u);  // the old bytes, untouched
    }
  }
  EXPECT_EQ(asideFiles, 1);
  // The store is closed before the path is opened again, so the value must come from the new file.
  // This shows that the replacement saves to disk and is not a store in memory.
  store.reset();
  EXPECT_EQ(openSqlitePreferenceStore(file)->getInt("fresh", 0), 1);
}

TEST(SqlitePreferenceStoreTest, AnUnopenablePathFallsBackToMemory) {
  const fs::path dir = freshDir("unopenable");
  const fs::path file = dir / "is_a_dir";
  // A folder at the store's path makes opening fail without any damaged database being involved,
  // so nothing should be moved aside.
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
