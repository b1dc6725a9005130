// chart_check: checks every song of the catalogue in an asset tree (or the songs named) and
// prints each song's difficulty. Exits 1 when a song fails.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/songs/songs_json.h"
#include "tools/chart_check/chart_check.h"

namespace {

// Walks the tiers of the catalogue, checks the chosen songs in order and turns the outcome into
// the exit code. Each song file is read and mapped, its audio is timed, and both go to the checker
// with the moves its tier may use. Songs that pass gather in one list, which is judged as a whole
// after a full run. A song that fails its check only marks the run as failed, while a file that
// cannot be read throws and ends the run at once.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> movesOfTier(int tier) {
  // A tier keeps the moves of the tiers below it: tier 2 gives poum, diamond and tchic, tier 4 all
  // six.
  std::vector<std::string> moves = {"poum", "diamond"};
  if (tier >= 2)
    moves.push_back("tchic");
  if (tier >= 3)
    moves.insert(moves.end(), {"left", "right"});
  if (tier >= 4)
    moves.push_back("up");
  return moves;
}

// Checks one song of tier `tier` (1-based); answers whether it passed and adds its place on
// the ladder to `ladder`.
bool checkOne(const std::string& root, const std::string& id, int tier, bool isShort,
              std::vector<chart_check::SongDifficulty>& ladder) {
  const auto song = game::mapSongData(readText(root + "/Songs/" + id + ".json"));
  if (!song.ok()) {
    std::printf("%s: FAILED: song file does not map: %s\n", id.c_str(), song.error.c_str());
    return false;
  }
  // The audio name comes from the mapped fileName, not from the id, so this has to follow the
  // mapping check.
  const double seconds = chart_check::oggSeconds(root + "/Songs/" + song.value->fileName + ".ogg");
  const chart_check::Report report =
      chart_check::checkSong(*song.value, movesOfTier(tier), tier == 1, seconds);
  if (!report.ok()) {
    for (const std::string& e : report.errors)
      std::printf("%s: FAILED: %s\n", id.c_str(), e.c_str());
    return false;
  }
  std::printf("%-20s tier %d  %5.1f s  %5.1f/min  %s\n", id.c_str(), tier, seconds,
              report.movesPerMinute(), report.summary().c_str());
  ladder.push_back({id, tier, isShort, report.movesPerMinute(), report.upsWithLongRun});
  return true;
}

bool reportLadder(const chart_check::Ladder& ladder) {
  std::printf("ladder: %s\n", ladder.summary().c_str());
  for (const std::string& e : ladder.errors)
    std::printf("ladder: FAILED: %s\n", e.c_str());
  return ladder.ok();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: chart_check ASSET_ROOT [SONG_ID...]\n");
    return 2;
  }
  const std::string root = argv[1];
  // With no ids after the root the range is empty, and an empty list selects every song.
  const std::vector<std::string> only(argv + 2, argv + argc);
  try {
    const auto config = game::mapSongsConfig(readText(root + "/Songs/SongsConfig.json"));
    if (!config.ok())
      throw std::runtime_error("SongsConfig.json does not map: " + config.error);
    bool passed = true;
    int checked = 0;
    std::vector<chart_check::SongDifficulty> ladder;
    for (std::size_t t = 0; t < config.value->songTiers.size(); ++t) {
      const auto& ids = config.value->songTiers[t].songIds;
      for (const std::string& id : ids) {
        if (!only.empty() && std::find(only.begin(), only.end(), id) == only.end())
          continue;
        // The short songs open the first three tiers.
        const bool isShort = t < 3 && id == ids.front();
        // checkOne stands before && so that it still runs after an earlier song has failed.
        passed = checkOne(root, id, static_cast<int>(t + 1), isShort, ladder) && passed;
        ++checked;
      }
    }
    // Keeps a run whose ids match nothing in the catalogue from ending as a pass.
    if (checked == 0)
      throw std::runtime_error("no song of the catalogue was checked");
    // The ladder needs the whole catalogue: a selection or a failed song would leave gaps in the
    // list.
    if (only.empty() && passed)
      passed = reportLadder(chart_check::checkLadder(ladder));
    return passed ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "chart_check: %s\n", e.what());
    return 1;
  }
}
