/*
 * Turns one song's report, or the totals of a soak, into the text that autoplay prints. Both
 * formatters build their lines from short printed() pieces and return a string, leaving the output
 * itself to the caller. The summary takes its memory share from MemoryCheck::growth().
 */
#include "tools/autoplay/report.h"

#include <cstdio>

namespace game::autoplay {
namespace {

// Text past 255 characters is cut off by the buffer, so formatSong() joins song ids and fault
// texts, which have no fixed length, as strings outside it.
std::string printed(const char* format, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

double megabytes(std::int64_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

std::string formatSong(const SongReport& r) {
  const Judgements& j = r.judgements;
  std::string line =
      r.songId + printed(
                     ": %d hearts, accuracy %.1f %%, perfect %d good %d missed %d inverted %d "
                     "forgiven %d, continues %d",
                     r.hearts, r.accuracy * 100.0, j.perfect, j.good, j.missed, j.inverted,
                     j.forgiven, r.continues);
  line += printed(", %d frames p50 %.3f ms p95 %.3f ms p99 %.3f ms max %.3f ms, %.1f s of play",
                  r.frames.frames, r.frames.p50, r.frames.p95, r.frames.p99, r.frames.max,
                  r.gameSeconds);
  for (const std::string& fault : r.faults)
    line += "\n" + r.songId + ": FAULT: " + fault;
  return line;
}

double MemoryCheck::growth() const {
  // A first sample of 0 is what residentBytes() gives when it cannot read the figure, and dividing
  // by it must be avoided.
  if (samples.size() < 2 || samples.front() <= 0)
    return 0;
  // Samples of 200 MB first and 210 MB last give 0.05, printed as +5.0 %.
  return static_cast<double>(samples.back() - samples.front()) /
         static_cast<double>(samples.front());
}

std::string formatSummary(int songs, int faults, int rounds,
                          const std::optional<MemoryCheck>& memory) {
  std::string line =
      printed("autoplay: %d songs played in %d rounds, %d faults", songs, rounds, faults);
  if (memory && !memory->samples.empty())
    line += printed(
        "; resident memory first %.1f MB, last %.1f MB "
        "(%+.1f %%, allowed %.1f %%)",
        megabytes(memory->samples.front()), megabytes(memory->samples.back()),
        memory->growth() * 100, memory->tolerance * 100);
  return line;
}

}  // namespace game::autoplay
