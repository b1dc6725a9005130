// autoplay_crash_test: crash safety of saved progress, through the game itself. The parent
// starts a child that plays the short songs with autoplay and, between songs, records best
// results, purchases and settings through the game's own classes on the desktop's SQLite store,
// journaling each change before and after; the parent kills it with SIGKILL at a random moment,
// opens the store and checks it against the journal (progress_journal.h). Repeated --runs times;
// prints runs, corrupt stores, lost writes and half-written changes; exits 1 on any of them.
// Usage: autoplay_crash_test [--runs <n>] [--max-ms <ms>] [--seed <n>] <folder>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/storage/assets.h"
#include "engine/storage/sqlite_preference_store.h"
#include "tools/autoplay/crash_child.h"
#include "tools/autoplay/progress_journal.h"

namespace fs = std::filesystem;

namespace {

struct Totals {
  int runs = 0;
  int exitedEarly = 0;
  int corrupt = 0;
  int notSaving = 0;
  int lostWrites = 0;
  int halfWritten = 0;
  long long checked = 0;
  int killedMidWrite = 0;
  int killedMidGame = 0;
};

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool hasCorruptCopy(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      return true;
  return false;
}

// Opens the store as the game would at its next start and checks the journal against it.
void checkAfterKill(const fs::path& folder, game::autoplay::ProgressLedger& ledger, Totals& t) {
  engine::LogCapture log;
  auto store = engine::openSqlitePreferenceStore(folder / game::autoplay::STORE_FILE);
  bool errors = false;
  for (const engine::LogLine& line : log.lines())
    errors = errors || line.level == engine::LogLevel::ERROR;
  if (errors || hasCorruptCopy(folder)) {
    ++t.corrupt;
    for (const engine::LogLine& line : log.lines())
      std::printf("run %d: %s\n", t.runs, line.text.c_str());
  }
  t.notSaving += store->saving() ? 0 : 1;
  const auto records = game::autoplay::parseJournal(readAll(folder / game::autoplay::JOURNAL_FILE));
  const game::autoplay::Verdict verdict = ledger.check(records, *store);
  t.checked += verdict.checked;
  t.lostWrites += verdict.lostWrites;
  t.halfWritten += verdict.halfWritten;
  const bool midChange = verdict.unacknowledged > 0;
  t.killedMidGame += midChange && verdict.inFlightGame ? 1 : 0;
  t.killedMidWrite += midChange && !verdict.inFlightGame ? 1 : 0;
  for (const std::string& problem : verdict.problems)
    std::printf("run %d: %s\n", t.runs, problem.c_str());
  fs::remove(folder / game::autoplay::JOURNAL_FILE);
}

int parent(const fs::path& folder, int runs, int maxMs, unsigned seed, const char* self) {
  fs::create_directories(folder);
  fs::remove(folder / game::autoplay::STORE_FILE);
  fs::remove(folder / game::autoplay::JOURNAL_FILE);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, maxMs);
  game::autoplay::ProgressLedger ledger;
  Totals t;
  const auto start = std::chrono::steady_clock::now();
  for (int run = 0; run < runs; ++run) {
    const std::string runText = std::to_string(run);
    const pid_t child = fork();
    if (child == 0) {
      execl(self, self, "--child", folder.c_str(), runText.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ++t.runs;
    if (!WIFSIGNALED(status)) {
      ++t.exitedEarly;
      std::printf("run %d: the child exited by itself (status %d)\n", run, WEXITSTATUS(status));
    }
    checkAfterKill(folder, ledger, t);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "autoplay_crash_test: %d runs killed with SIGKILL in %.0f s (%d during a write, %d during a "
      "game), %lld "
      "entries checked (%zu followed), %d corrupt stores, %d not saving, %d lost writes, %d "
      "half-written changes, %d children that exited by themselves\n",
      t.runs, seconds, t.killedMidWrite, t.killedMidGame, t.checked, ledger.followed(), t.corrupt,
      t.notSaving, t.lostWrites, t.halfWritten, t.exitedEarly);
  return t.corrupt + t.notSaving + t.lostWrites + t.halfWritten + t.exitedEarly == 0 ? 0 : 1;
}

void useBuiltAssets() {
  if (const char* root = std::getenv("FLICKBEAT_ASSET_ROOT"); root && *root) {
    engine::setAssetRoot(root);
    return;
  }
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
    engine::setAssetRoot(program.parent_path().parent_path().parent_path() / "assets");
}

}  // namespace

int main(int argc, char** argv) {
  useBuiltAssets();
  if (argc == 4 && std::string(argv[1]) == "--child")
    return game::autoplay::runCrashChild(argv[2], std::atoi(argv[3]));
  int runs = 1000;
  int maxMs = 700;
  int seed = 1;
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
    const std::string option = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (value < 0 || (option != "--runs" && option != "--max-ms" && option != "--seed")) {
      i = argc;
      break;
    }
    (option == "--runs" ? runs : option == "--max-ms" ? maxMs : seed) = value;
  }
  if (i != argc - 1) {
    std::fputs("usage: autoplay_crash_test [--runs <n>] [--max-ms <ms>] [--seed <n>] <folder>\n",
               stderr);
    return 2;
  }
  return parent(argv[i], runs, maxMs, static_cast<unsigned>(seed), "/proc/self/exe");
}
