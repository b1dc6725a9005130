// beat_score: runs the beat tracker on pieces whose beats are known and prints one line per
// piece: F (±70 ms), the tempo level and phase of our beats against the reference, the
// analysis' confidence, speed and tempo changes, and aubio's F when asked.
//   beat_score dataset DATASET.json [--aubio] [--min-mean F]   (scripts/beat-dataset renders it)
//   beat_score songs ASSET_ROOT [--aubio] [--min-each F]       (our songs, from their song files)
// Exits 1 when a goal given with --min-mean or --min-each is missed or a piece cannot be read,
// 2 on bad arguments.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/rhythm/analysis.h"
#include "tests/engine/rhythm/beat_references.h"
#include "tests/engine/rhythm/beat_scoring.h"
#include "tests/engine/rhythm/test_signals.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;
using beatscore::ReferencePiece;

// The result of one piece, passed from scorePiece() to scoreAll() for the means and goals.
struct Score {
  double f = 0;
  double aubioF = -1;  ///< -1 when not measured
};

// The goals default to 0, which no piece can miss because an F-measure is never negative.
struct Options {
  bool aubio = false;
  double minMean = 0;
  double minEach = 0;
};

// Returns null when the file cannot be opened, which scorePiece() reports as unreadable. Binary
// mode keeps the encoded bytes as they are.
ClipPtr readClip(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return nullptr;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return AudioClip::decode(bytes.str(), path.string());
}

std::vector<double> times(const std::vector<rhythm::Beat>& beats) {
  std::vector<double> out;
  for (const rhythm::Beat& b : beats)
    out.push_back(b.timestamp);
  return out;
}

// Scores aubio on the samples we analysed ourselves. It runs as a separate program, so the clip
// goes through a temporary WAV file, with the process id in its name to keep simultaneous runs
// apart. Returns -1 when aubio gives no beats.
double aubioF(const ClipPtr& clip, const std::vector<double>& reference) {
  const fs::path wav =
      fs::temp_directory_path() / ("flickbeat_beat_score_" + std::to_string(getpid()) + ".wav");
  // The stream is a temporary, closed and flushed at the end of this statement, so the file is
  // complete before aubio opens it.
  std::ofstream(wav, std::ios::binary)
      << testsignals::wavBytes(clip->samples(), clip->sampleRate(), clip->channels());
  const auto beats = beatscore::aubioBeats(wav.string());
  fs::remove(wav);
  return beats ? beatscore::fMeasure(reference, *beats) : -1;
}

// Average tempo from the first beat to the last: n beats span n - 1 intervals, so 5 beats from 0 s
// to 2 s give 60 * 4 / 2 = 120. Fewer than two beats give 0, as there is no interval to divide by.
double referenceBpm(const std::vector<double>& beats) {
  return beats.size() < 2 ? 0 : 60 * (beats.size() - 1) / (beats.back() - beats.front());
}

// Joins the changes as seconds and BPM with spaces between, such as "0s:120 35s:128". An entry too
// long for the buffer is cut short by snprintf, not written past its end.
std::string changesText(const rhythm::AnalysisResult& r) {
  std::string text;
  for (const rhythm::TempoPoint& c : r.tempoChanges) {
    char item[32];
    std::snprintf(item, sizeof item, "%s%.0fs:%.0f", text.empty() ? "" : " ", c.timestamp, c.bpm);
    text += item;
  }
  return text;
}

// Analyses one piece and prints its row. An empty result means that the clip could not be loaded
// or has fewer than two reference beats, too few for a tempo.
std::optional<Score> scorePiece(const ReferencePiece& p, bool withAubio) {
  const ClipPtr clip = readClip(p.audio);
  if (!clip || p.beats.size() < 2) {
    std::printf("%-26s cannot be read: %s\n", p.id.c_str(), p.audio.string().c_str());
    return std::nullopt;
  }
  // The clock covers the analysis alone; decoding comes before it and aubio's run after it.
  const auto start = std::chrono::steady_clock::now();
  const rhythm::AnalysisResult r = rhythm::analyzeClip(clip);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const std::vector<double> ours = times(r.beats);
  const Score s{beatscore::fMeasure(p.beats, ours), withAubio ? aubioF(clip, p.beats) : -1};
  // The columns must match the header printed by scoreAll(). Speed is seconds of audio per second
  // of analysis: a 180 s clip done in 2 s prints 90. Aubio's F is cut to five characters, 0.912345
  // to 0.912, and a negative one prints as a dash.
  std::printf("%-26s %-12s %6.1f %6.1f %5.3f  x%4.2f  %4.2f  %4.2f %5.0f  %5s  %s\n", p.id.c_str(),
              p.kind.substr(0, 12).c_str(), referenceBpm(p.beats), r.tempo(), s.f,
              beatscore::tempoRatio(p.beats, ours), beatscore::meanPhase(p.beats, ours),
              r.confidence, clip->length() / took.count(),
              s.aubioF >= 0 ? std::to_string(s.aubioF).substr(0, 5).c_str() : "-",
              changesText(r).c_str());
  // Shows each row as soon as its piece is done, even when the output goes to a pipe or file.
  std::fflush(stdout);
  return s;
}

// One line per piece, the mean overall and per kind; false when a goal is missed.
bool scoreAll(const std::vector<ReferencePiece>& pieces, const Options& options) {
  std::printf("%-26s %-12s %6s %6s %5s  %5s  %4s  %4s %5s  %5s  %s\n", "piece", "kind", "refBPM",
              "BPM", "F", "level", "phase", "conf", "x_rt", "aubio", "tempo changes");
  double sum = 0, aubioSum = 0;
  int aubioCount = 0, missed = 0;
  std::map<std::string, std::pair<double, int>> byKind;
  for (const ReferencePiece& p : pieces) {
    // The first unreadable piece ends the run as a failure, before any mean is printed.
    const auto s = scorePiece(p, options.aubio);
    if (!s)
      return false;
    sum += s->f;
    // The comparison adds 1 for a piece below the goal and 0 otherwise; a piece exactly on the
    // goal passes.
    missed += s->f < options.minEach;
    // The first piece of a kind creates its entry with a zero sum and a zero count.
    byKind[p.kind].first += s->f;
    ++byKind[p.kind].second;
    // Pieces that aubio did not measure stay out of its mean, which has its own count for that
    // reason.
    if (s->aubioF >= 0) {
      aubioSum += s->aubioF;
      ++aubioCount;
    }
  }
  // The list must not be empty here; main() returns before the call when it is.
  const double mean = sum / pieces.size();
  std::printf("\nmean F %.3f over %zu pieces", mean, pieces.size());
  if (aubioCount > 0)
    std::printf("; aubio %.3f over %d", aubioSum / aubioCount, aubioCount);
  std::printf("\n");
  for (const auto& [kind, total] : byKind)
    std::printf("  %-18s %.3f (%d)\n", kind.c_str(), total.first / total.second, total.second);
  if (mean >= options.minMean && missed == 0)
    return true;
  std::printf("goal missed: mean %.3f (goal %.2f), %d pieces under %.2f\n", mean, options.minMean,
              missed, options.minEach);
  return false;
}

int usage() {
  std::fprintf(stderr,
               "usage: beat_score dataset DATASET.json [--aubio] [--min-mean F]\n"
               "       beat_score songs ASSET_ROOT [--aubio] [--min-each F]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3)
    return usage();
  const std::string mode = argv[1];
  Options options;
  // The first two arguments are the mode and the path, so options start at 3. A goal flag takes
  // the next argument as its value; as the last argument it has none and falls through to the
  // usage text.
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--aubio")
      options.aubio = true;
    else if ((arg == "--min-mean" || arg == "--min-each") && i + 1 < argc)
      (arg == "--min-mean" ? options.minMean : options.minEach) = std::atof(argv[++i]);
    else
      return usage();
  }
  if (mode != "dataset" && mode != "songs")
    return usage();
  const std::vector<ReferencePiece> pieces = mode == "dataset"
                                                 ? beatscore::datasetReferences(argv[2])
                                                 : beatscore::songReferences(argv[2]);
  // Having no pieces counts as a failure, so a wrong path cannot pass as a met goal.
  if (pieces.empty())
    return 1;
  return scoreAll(pieces, options) ? 0 : 1;
}
