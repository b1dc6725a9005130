// AudioClock: the judge's song clock between two reads of the music player. It starts at the
// player's position (anchor) and then advances with the frame clock, smooth and unaffected by
// the time scale. A sound device's crystal and the system clock drift apart (0.1 % is 150 ms
// over a song), which would slide every judgement, so each frame it also learns the player's
// rate against the frame clock and slews towards the player's position by at most MAX_SLEW
// seconds per second. It never steps backwards between anchors, and it only jumps (forwards)
// after a stall.
#pragma once

#include <cstdint>

namespace game {

class AudioClock {
 public:
  /// Seconds of correction per second of frame clock, at most.
  static constexpr double MAX_SLEW = 0.004;
  /// The learned rate stays within 1 ± this (a real device is off by far less).
  static constexpr double MAX_RATE_DEVIATION = 0.03;
  /// Seconds² of frame clock that the first samples must outweigh before the learned rate
  /// moves far from 1, so a few jittery positions cannot throw it.
  static constexpr double RATE_PRIOR = 0.1;
  /// A clock this many seconds behind the player (a stalled frame: the frame clock counts at
  /// most a third of a second per frame) jumps forwards to it and starts learning again.
  static constexpr double RESYNC_GAP = 0.1;

  /// Starts again at `position` seconds of song audio at `clockTime` (unscaled frame seconds).
  void anchor(double position, double clockTime);
  /// The time at `clockTime`, advanced from the last call at the learned rate and slewed
  /// towards `position`, the player's position now (pass a negative value when the player is
  /// not playing: the clock then runs on alone). Earlier clock times change nothing.
  double advance(double clockTime, double position);

  double time() const { return time_; }
  /// Song seconds per frame-clock second, as learned since the anchor.
  double rate() const { return rate_; }
  bool anchored() const { return anchored_; }

 private:
  void learn(double x, double y);

  bool anchored_ = false;
  double time_ = 0;
  double lastClock_ = 0;
  double anchorPosition_ = 0;
  double anchorClock_ = 0;
  double rate_ = 1;
  // Sums over the samples since the anchor, in seconds from it: x frame clock, y position.
  std::int64_t n_ = 0;
  double sx_ = 0, sy_ = 0, sxx_ = 0, sxy_ = 0;
};

}  // namespace game
