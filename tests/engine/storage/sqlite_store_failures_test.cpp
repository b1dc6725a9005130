// The SQLite store when something else goes wrong than a damaged file: another process holding
// the lock, a file the player may only read, writes failing during play. Each time the file is
// kept, what can be read is read, the player is told once, and progress is intact afterwards.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/storage/sqlite_preference_store.h"
#include "tests/engine/storage/preference_store_contract.h"

namespace engine {
namespace {

// Counts what the player is told.
struct Notices {
  int count = 0;
  Notices() {
    setSavingStoppedListener([this](std::string_view) { ++count; });
  }
  ~Notices() { setSavingStoppedListener(nullptr); }
};

bool hasFileAside(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      return true;
  }
  return false;
}

// Another process that holds the database locked until released: the whole file (nobody else
// may even read it), or the write lock alone (others read, nobody else writes).
class LockHolder {
 public:
  enum Scope { WHOLE_FILE, WRITES };
  LockHolder(const fs::path& file, Scope scope) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(release_), 0);
    pid_ = fork();
    if (pid_ == 0) {
      sqlite3* db = nullptr;
      sqlite3_open(file.c_str(), &db);
      const char* sql = scope == WHOLE_FILE
                            ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                              "INSERT INTO prefs(key, type, value) VALUES('l', 0, 1)"
                            : "BEGIN EXCLUSIVE";
      const bool locked = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
      char c = locked ? 'y' : 'n';
      (void)!write(ready[1], &c, 1);
      (void)!read(release_[0], &c, 1);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    char c = 0;
    EXPECT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    close(ready[0]), close(ready[1]);
  }
  void release() {
    if (pid_ <= 0)
      return;
    (void)!write(release_[1], "x", 1);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  ~LockHolder() { release(); }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = 0;
};

void writeProgress(const fs::path& file) {
  auto store = openSqlitePreferenceStore(file);
  store->setBatch({{"hearts", 7}, {"accuracy", 0.5f}, {"name", std::string("a\0b", 3)}});
}

void expectProgress(PreferenceStore& store) {
  EXPECT_EQ(store.getInt("hearts", 0), 7);
  EXPECT_FLOAT_EQ(store.getFloat("accuracy", 0), 0.5f);
  EXPECT_EQ(store.getString("name", ""), std::string("a\0b", 3));
}

TEST(SqliteStoreFailuresTest, NulTextsAndBatchesSurviveAReopen) {
  const fs::path file = freshDir("nul") / "prefs.sqlite";
  writeProgress(file);
  auto store = openSqlitePreferenceStore(file);
  expectProgress(*store);
  EXPECT_TRUE(store->saving());
}

TEST(SqliteStoreFailuresTest, AStoreLockedAtOpenIsKeptAndReadIntactOnceReleased) {
  const fs::path dir = freshDir("locked_open");
  const fs::path file = dir / "prefs.sqlite";
  writeProgress(file);
  Notices notices;
  LockHolder lock(file, LockHolder::WHOLE_FILE);
  LogCapture log;
  auto store = openSqlitePreferenceStore(file);
  EXPECT_FALSE(store->saving());
  EXPECT_EQ(notices.count, 1);
  EXPECT_TRUE(log.contains("kept as it is"));
  EXPECT_FALSE(hasFileAside(dir));
  store->setInt("hearts", 99);  // this session only
  store.reset();
  lock.release();
  expectProgress(*openSqlitePreferenceStore(file));
}

TEST(SqliteStoreFailuresTest, WritesFailingWhileLockedAreLoggedOnceAndCatchUpAfterwards) {
  const fs::path file = freshDir("locked_play") / "prefs.sqlite";
  writeProgress(file);
  auto store = openSqlitePreferenceStore(file);
  Notices notices;
  LogCapture log;
  {
    LockHolder lock(file, LockHolder::WRITES);
    for (int i = 0; i < 20; ++i)
      store->setInt("hearts", 100 + i);
    EXPECT_FALSE(store->saving());
  }
  EXPECT_EQ(log.count("could not write"), 1);
  EXPECT_EQ(notices.count, 1);
  store->setInt("other", 1);  // the next change carries the pending ones
  EXPECT_TRUE(store->saving());
  store.reset();
  auto reopened = openSqlitePreferenceStore(file);
  EXPECT_EQ(reopened->getInt("hearts", 0), 119);
  EXPECT_EQ(reopened->getInt("other", 0), 1);
}

TEST(SqliteStoreFailuresTest, WritesFailingForLackOfSpaceAreRetriedWhenThereIsRoomAgain) {
  const fs::path file = freshDir("full") / "prefs.sqlite";
  writeProgress(file);
  auto store = openSqlitePreferenceStore(file);
  Notices notices;
  LogCapture log;
  // A file-size limit stands in for a full disk: the write-ahead log cannot grow.
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  store->setString("big", std::string(256 * 1024, 'x'));
  for (int i = 0; i < 50; ++i)
    store->setInt("count", i);
  const bool savingWhileFull = store->saving();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_FALSE(savingWhileFull);
  EXPECT_EQ(log.count("could not write"), 1);
  EXPECT_EQ(notices.count, 1);
  store->setInt("count", 50);
  store.reset();
  auto reopened = openSqlitePreferenceStore(file);
  EXPECT_EQ(reopened->getString("big", "").size(), 256u * 1024);
  EXPECT_EQ(reopened->getInt("count", 0), 50);
  expectProgress(*reopened);
}

// Root may write any file: the child gives up root before it tries.
TEST(SqliteStoreFailuresTest, AReadOnlyStoreIsReadAndKept) {
  const fs::path dir = freshDir("read_only");
  const fs::path file = dir / "prefs.sqlite";
  writeProgress(file);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
          _exit(2);
        Notices notices;
        auto store = openSqlitePreferenceStore(file);
        const bool ok = !store->saving() && notices.count == 1 && store->getInt("hearts", 0) == 7 &&
                        store->getString("name", "") == std::string("a\0b", 3);
        _exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(hasFileAside(dir));
}

}  // namespace
}  // namespace engine
