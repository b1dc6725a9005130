// The command line of autoplay: which songs, how the simulated player plays, how many rounds,
// and whether resident memory is sampled. parseOptions() names the first bad argument.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/autoplay/autoplay.h"

namespace game::autoplay {

inline constexpr char USAGE[] =
    "usage: autoplay (--song <id>... | --short | --all) [--rounds <n>] [--memory [<tolerance>]]\n"
    "                [--spread <s>] [--bias <s>] [--miss <rate>] [--invert <rate>]\n"
    "                [--latency <s>] [--seed <n>] [--continues <n>] [--verbose]\n";

struct Options {
  std::vector<std::string> songs;  ///< in play order; --short and --all add theirs
  bool allSongs = false;           ///< every song of the catalogue, read once it is loaded
  int rounds = 1;
  /// Samples resident memory after each round; a fault when the last round's exceeds the
  /// first's by more than this share (0.05: 5 %). None: not sampled.
  std::optional<double> memoryTolerance;
  bool verbose = false;
  AutoplayDef def;
};

/// The options of `args` (the arguments after the program's name), or none with `error` set
/// to a line that names the argument and what was wrong with it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace game::autoplay
