// autoplay: plays songs headless through the real scenes with the simulated player and prints
// what each left; exits 1 on any fault (a song that does not reach its results, an error
// logged, memory that grew past its tolerance), 2 on a bad command line. See README.md.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/assets.h"
#include "tools/autoplay/autoplay.h"
#include "tools/autoplay/options.h"
#include "tools/autoplay/report.h"
#include "tools/autoplay/resident_memory.h"

namespace {

// The build's asset tree (<build>/assets, this program being <build>/tools/autoplay/autoplay),
// unless $FLICKBEAT_ASSET_ROOT names another.
void useBuiltAssets() {
  if (const char* root = std::getenv("FLICKBEAT_ASSET_ROOT"); root && *root) {
    engine::setAssetRoot(root);
    return;
  }
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec)
    engine::setAssetRoot(program.parent_path().parent_path().parent_path() / "assets");
}

void printLog(const game::autoplay::Autoplay& autoplay) {
  for (const engine::LogLine& line : autoplay.logLines())
    std::printf("  | %s\n", line.text.c_str());
}

void sampleMemory(game::autoplay::MemoryCheck& memory, const std::string& after) {
  memory.samples.push_back(game::autoplay::residentBytes());
  std::printf("after %s: resident memory %.1f MB\n", after.c_str(),
              static_cast<double>(memory.samples.back()) / (1024.0 * 1024.0));
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options =
      game::autoplay::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), game::autoplay::USAGE);
    return 2;
  }
  useBuiltAssets();
  game::autoplay::Autoplay autoplay(options->def);
  std::vector<std::string> songs = options->songs;
  if (options->allSongs)
    for (const std::string& id : game::autoplay::catalogueSongIds())
      songs.push_back(id);

  std::optional<game::autoplay::MemoryCheck> memory;
  if (options->memoryTolerance)
    memory = game::autoplay::MemoryCheck{{}, *options->memoryTolerance};
  int played = 0;
  int faults = 0;
  for (int round = 1; round <= options->rounds; ++round) {
    for (const std::string& id : songs) {
      const game::autoplay::SongReport report = autoplay.play(id);
      std::printf("%s\n", game::autoplay::formatSong(report).c_str());
      if (options->verbose)
        printLog(autoplay);
      std::fflush(stdout);
      ++played;
      faults += static_cast<int>(report.faults.size());
      // One round is held song by song; several, round by round.
      if (memory && options->rounds == 1)
        sampleMemory(*memory, "song " + id);
    }
    if (memory && options->rounds > 1)
      sampleMemory(*memory, "round " + std::to_string(round));
  }
  std::printf("%s\n",
              game::autoplay::formatSummary(played, faults, options->rounds, memory).c_str());
  if (memory && !memory->withinTolerance()) {
    std::printf("autoplay: FAULT: resident memory grew past its tolerance\n");
    ++faults;
  }
  return faults == 0 ? 0 : 1;
}
