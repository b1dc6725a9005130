// song_blocks: how much each song of an asset root repeats itself, block by block of four
// bars. Exits 1 when a song has too few blocks without a near-copy.
#include <cstdio>
#include <string>
#include <vector>

#include "game/songs/songs_json.h"
#include "tools/compose/score.h"
#include "tools/song_blocks/song_repetition.h"

// Checks the songs named on the command line, or those of all tiers in the config when none are
// named, and prints one line for each. A song that fails does not stop the run; it only turns the
// final exit status to 1, while wrong usage exits with 2.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: song_blocks ASSET_ROOT [SONG_ID...]\n");
    return 2;
  }
  const std::string root = argv[1];
  // With only the root given this range is empty, which selects the config below.
  std::vector<std::string> ids(argv + 2, argv + argc);
  if (ids.empty()) {
    std::string text;
    try {
      text = compose::readTextFile(root + "/Songs/SongsConfig.json");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "song_blocks: %s\n", e.what());
      return 1;
    }
    const auto config = game::mapSongsConfig(text);
    if (!config.ok()) {
      std::fprintf(stderr, "song_blocks: SongsConfig.json does not map: %s\n",
                   config.error.c_str());
      return 1;
    }
    for (const auto& tier : config.value->songTiers)
      ids.insert(ids.end(), tier.songIds.begin(), tier.songIds.end());
  }
  bool passed = true;
  for (const std::string& id : ids) {
    const song_blocks::SongRepetition r = song_blocks::measureSong(root, id);
    if (!r.error.empty()) {
      std::printf("%s: FAILED: %s\n", id.c_str(), r.error.c_str());
      passed = false;
      continue;
    }
    // A song with no blocks has share 0 and fails. Six distinct blocks of ten just pass at 0.6,
    // seven of twelve fail at 0.58.
    const bool ok = r.share() >= song_blocks::LEAST_DISTINCT_SHARE;
    std::printf("%-20s %2d distinct blocks of %2d (%3.0f %%)%s%s%s\n", id.c_str(), r.distinct,
                r.blocks, 100.0 * r.share(), ok ? "" : "  FAILED: too many near-copies",
                r.copies.empty() ? "" : "  near-copies ", r.copies.c_str());
    passed = passed && ok;
  }
  return passed ? 0 : 1;
}
