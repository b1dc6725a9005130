/*
 * Turns the argument list into Options in one pass from left to right. Plain flags are handled in
 * place, while options that need a number are looked up in a table that holds their range and
 * their setter. The first bad argument ends the pass with an error line and no options, and a
 * command line that names no song is refused at the end.
 */
#include "tools/autoplay/options.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>

namespace game::autoplay {
namespace {

constexpr double DEFAULT_MEMORY_TOLERANCE = 0.05;

// A whole number or a decimal, with nothing left over; none otherwise.
std::optional<double> number(const std::string& text) {
  if (text.empty())
    return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12x" leaves `end` short of the text's
  // end; "inf" and "nan" are read whole and need the finite test.
  if (end != text.c_str() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

constexpr double NO_LIMIT = 1e12;

// An option that takes a number: the range it accepts and where it goes.
struct NumberOption {
  double min;
  double max;
  bool whole;  ///< only whole numbers
  std::function<void(Options&, double)> set;
};

const std::map<std::string, NumberOption>& numberOptions() {
  static const std::map<std::string, NumberOption> options{
      {"--rounds", {1, NO_LIMIT, true, [](Options& o, double v) { o.rounds = int(v); }}},
      {"--spread",
       {0, NO_LIMIT, false, [](Options& o, double v) { o.def.player.timingSpread = v; }}},
      {"--bias",
       {-NO_LIMIT, NO_LIMIT, false, [](Options& o, double v) { o.def.player.timingBias = v; }}},
      {"--miss", {0, 1, false, [](Options& o, double v) { o.def.player.missRate = v; }}},
      {"--invert", {0, 1, false, [](Options& o, double v) { o.def.player.inversionRate = v; }}},
      {"--latency", {0, NO_LIMIT, false, [](Options& o, double v) { o.def.player.latency = v; }}},
      {"--seed",
       {0, NO_LIMIT, true, [](Options& o, double v) { o.def.player.seed = std::uint64_t(v); }}},
      {"--continues", {0, 1000, true, [](Options& o, double v) { o.def.continues = int(v); }}},
  };
  return options;
}

bool accepts(const NumberOption& option, double value) {
  return value >= option.min && value <= option.max &&
         (!option.whole || std::floor(value) == value);
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    // Without a value, --song matches no branch but the last and is reported as an argument that
    // cannot be used.
    if (arg == "--song" && hasValue) {
      options.songs.push_back(args[++i]);
    } else if (arg == "--short") {
      for (const std::string& id : shortSongIds())
        options.songs.push_back(id);
    } else if (arg == "--all") {
      options.allSongs = true;
    } else if (arg == "--verbose") {
      options.verbose = options.def.keepLog = true;
    } else if (arg == "--memory") {
      options.memoryTolerance = DEFAULT_MEMORY_TOLERANCE;
      // The tolerance may be left out: the next word is taken only if it reads as a number of 0 or
      // more. So "--memory 0.1" sets 0.1, while "--memory --all" keeps 0.05 and leaves --all for
      // the next step of the loop.
      if (hasValue && number(args[i + 1]).value_or(-1) >= 0)
        options.memoryTolerance = *number(args[++i]);
    } else if (const auto setter = numberOptions().find(arg); setter != numberOptions().end()) {
      const std::optional<double> value = hasValue ? number(args[i + 1]) : std::nullopt;
      if (!value || !accepts(setter->second, *value)) {
        error =
            "autoplay: " + arg + " needs " +
            (hasValue ? "a valid number, not \"" + args[i + 1] + "\"" : std::string("a number"));
        return std::nullopt;
      }
      setter->second.set(options, *value);
      // Steps over the value, which would otherwise be read as an argument itself.
      ++i;
    } else {
      error = "autoplay: cannot use the argument \"" + arg + "\"";
      return std::nullopt;
    }
  }
  // With --all the list may still be empty here, as the caller adds the catalogue's ids later.
  if (options.songs.empty() && !options.allSongs) {
    error = "autoplay: no song to play (--song <id>, --short or --all)";
    return std::nullopt;
  }
  return options;
}

}  // namespace game::autoplay
