/*
 * Pairs detected beats with reference beats and turns the pairs into scores, and collects the
 * beats of an external tracker. Both scores go through match(), which counts the hits and hands
 * each signed offset to a callback: the F-measure ignores the offsets, the mean offset sums them.
 * The tracker's output is read from a pipe as plain numbers.
 */
#include "bench/engine/rhythm/beat_scoring.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace engine::bench {
namespace {

// Goes through the reference beats in order and gives each the nearest detected beat still free.
// With a tolerance of 0.07, references 1.00 and 1.10 and one detection at 1.06, the first
// reference takes it and the second goes without: one hit.
template <class OnMatch>
int match(const std::vector<double>& reference, const std::vector<double>& detected,
          double tolerance, OnMatch onMatch) {
  std::vector<bool> used(detected.size(), false);
  int hits = 0;
  for (double r : reference) {
    int best = -1;
    for (std::size_t i = 0; i < detected.size(); ++i) {
      if (!used[i] && std::abs(detected[i] - r) <= tolerance &&
          (best < 0 || std::abs(detected[i] - r) < std::abs(detected[best] - r)))
        best = static_cast<int>(i);
    }
    if (best >= 0) {
      used[best] = true;
      ++hits;
      onMatch(detected[best] - r);
    }
  }
  return hits;
}

}  // namespace

double fMeasure(const std::vector<double>& reference, const std::vector<double>& detected,
                double tolerance) {
  if (reference.empty() || detected.empty())
    return 0;
  const int hits = match(reference, detected, tolerance, [](double) {});
  const double precision = static_cast<double>(hits) / detected.size();
  const double recall = static_cast<double>(hits) / reference.size();
  // Four references, five detections and four hits give precision 0.8, recall 1 and F 0.889. No
  // hits give 0 instead of dividing 0 by 0.
  return precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0;
}

double meanOffset(const std::vector<double>& reference, const std::vector<double>& detected,
                  double tolerance) {
  double sum = 0;
  const int hits = match(reference, detected, tolerance, [&](double d) { sum += d; });
  return hits > 0 ? sum / hits : 0;
}

std::optional<std::vector<double>> aubioBeats(const std::string& wavPath) {
  const std::string command = "aubiotrack -i '" + wavPath + "' 2>/dev/null";
  // With pclose as the deleter, every return path closes the pipe and waits for the child.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe)
    return std::nullopt;
  std::vector<double> beats;
  double t = 0;
  while (std::fscanf(pipe.get(), "%lf", &t) == 1)
    beats.push_back(t);
  // The shell starts even if the tracker is missing, so popen() succeeds and the missing program
  // shows up as empty output.
  if (beats.empty())
    return std::nullopt;
  return beats;
}

}  // namespace engine::bench
