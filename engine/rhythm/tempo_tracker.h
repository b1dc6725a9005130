// TempoTracker: the beat period through a piece, one estimate per window of onset curve. The
// first level is chosen on a long opening stretch (a cross-rhythm there gives way to the beat 3:2
// across it, which then holds against it); after that a pulse at a multiple or fraction of the
// level followed (a half-time breakdown, bars of busy hi-hats: it still falls on its beats)
// moves it only once that same pulse has held for many bars where the level's beats have mostly
// left (any run of them, once the level itself has gone from the music), and the periodicity
// remembered over the last bars may move it only towards the tempo a listener prefers (once the
// level has held for most of a minute, only where the memory clearly favours the other octave).
// A pulse unrelated to the level, a true change of tempo, takes over at once, unless the level
// keeps more periodicity than it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/rhythm/backbeat.h"

namespace engine::rhythm {

class TempoTracker {
 public:
  explicit TempoTracker(double frameRate) : frameRate_(frameRate) {}

  /// Reads the next window of onset curve (later than the last, about a second on; the first
  /// one FIRST_WINDOW_SECONDS long where the clip has them) and returns the beat period in
  /// frames, 0 while no window has shown any periodicity. With `periodicity`, also the
  /// window's autocorrelation coefficient at its strongest period (see estimatePeriod()). With
  /// `snare` (the window's snare curves), the first level is the backbeat's where it is clear.
  double update(std::span<const float> onsets, double* periodicity = nullptr,
                const SnareCurves* snare = nullptr);

  double period() const { return period_; }
  /// Windows update() has read.
  int windowsRead() const { return windowsRead_; }

  /// Seconds of onset curve the first level is chosen on: the opening bars are often an intro
  /// whose pulse is not yet the song's.
  static constexpr double FIRST_WINDOW_SECONDS = 30;
  /// The frame the first window ends at, of `available` frames computed.
  std::int64_t firstWindowEnd(std::int64_t available) const;

 private:
  // Adds a window's mean lagged products `r` to the memory, as if `windows` windows.
  void remember(const std::vector<float>& r, int windows);
  // Forgets the memory and follows `period` from the window `r`.
  void restart(const std::vector<float>& r, double period, int windows);
  // Counts a window whose pulse is `pulse`, not the level followed (`share`: the level's own
  // periodicity there as a share of the pulse's); whether that pulse now replaces it.
  bool pullsAway(double pulse, double share);
  // Whether a window's pulse, the same tempo as the level, is too far off it to follow yet: the
  // window ends inside a clear opening, whose level it may only refine.
  bool heldToTheOpening(double pulse) const;

  double frameRate_;
  double period_ = 0;
  std::vector<float> memory_;   // the windows' mean lagged products, older ones fading
  int remembered_ = 0;          // windows in memory_
  int windowsRead_ = 0;         // update() calls
  double openingStrength_ = 0;  // the first window's periodicity coefficient
  int followedSince_ = 0;       // the window the level was last chosen afresh at
  int contrary_ = 0;            // windows in a row whose pulse was not the level followed
  struct ContraryPulse {
    double period;
    int windows;
  };
  std::vector<ContraryPulse> contraryPulses_;  // the pulses of those windows
  bool crossRhythm_ = false;  // the level was chosen beneath a cross-rhythm of the first window
};

}  // namespace engine::rhythm
