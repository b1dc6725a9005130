// SimulatedPlayer: a player made of acceleration traces. For every movement of a chart it plans
// one take (the right flick, or none, or the opposite one) and answers the phone's samples at
// any song time: MotionSynth's pulse shapes, gravity (0, -1, 0) and a little noise, each pulse
// started so that its decisive excursion crosses the detector's threshold at the entry's time
// plus the take's timing error. It never calls into the game: the real detectors judge it.
// Start with forSong(); HeadlessFeed hands the samples to a headless App.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/input_events.h"
#include "engine/core/random.h"
#include "engine/input/motion_synth.h"
#include "engine/rhythm/rhythm_data.h"
#include "game/gameplay/gameplay_enums.h"
#include "game/gameplay/motion_control.h"
#include "game/gameplay/scrolling_motion_control_data.h"
#include "game/songs/song_data.h"

namespace game::sim {

/// How the player plays. Times in seconds, rates 0 to 1.
struct SimulatedPlayerDef {
  double timingBias = 0;     ///< added to every take's time (positive: late)
  double timingSpread = 0;   ///< half-width of the uniform error around the bias
  double missRate = 0;       ///< share of entries left unplayed
  double inversionRate = 0;  ///< share of played entries made the opposite way
  double latency = 0;        ///< how late the player hears the music (a Bluetooth headset)
  float noise = 0.01f;       ///< half-width of the uniform noise on every axis, g
  std::uint64_t seed = 1;    ///< the same seed plans the same takes and noise
  float sampleRate = 60;     ///< samples per second, like a phone's accelerometer
};

/// The plan for one movement entry of the chart.
struct Take {
  MotionControl entry;        ///< a copy of the chart entry
  engine::Movement movement;  ///< the movement the entry asks for
  bool missed = false;        ///< no movement at all
  bool inverted = false;      ///< the opposite movement, with a stop sharp enough to be seen
  double error = 0;           ///< seconds from the entry's time to the decisive crossing
  float threshold = 0;        ///< g, the threshold the entry's detector will have
};

class SimulatedPlayer {
 public:
  /// Plans one take per movement entry of `chart` ("finish", "none" and unknown types get none).
  SimulatedPlayer(const ScrollingMotionControlData& chart, SimulatedPlayerDef def = {});
  /// The player of `song`'s chart as the game builds it for `level`.
  static SimulatedPlayer forSong(const SongData& song, PlayerLevel level,
                                 SimulatedPlayerDef def = {});
  /// The beat track the game lays out for a fixed-tempo song (a tempo of 0 means 100).
  static engine::rhythm::BeatTrack fixedTempoTrack(const SongData& song);
  /// The movement an entry type asks for, none for types without a movement.
  static std::optional<engine::Movement> movementForType(const std::string& type);

  /// The takes in chart order; a test may edit them (clear a miss before a continue...).
  std::vector<Take>& takes() { return takes_; }
  const std::vector<Take>& takes() const { return takes_; }
  const SimulatedPlayerDef& def() const { return def_; }

  /// Seconds of song audio at which the entry is due on `beats` (its beat's time, plus its
  /// offset and half-beats), none while the track does not have that beat.
  static std::optional<double> entryTime(const MotionControl& entry,
                                         const engine::rhythm::BeatTrack& beats);
  /// When the take's decisive excursion crosses its threshold; none for a miss or an
  /// entry the track cannot place yet.
  std::optional<double> crossingTime(const Take& take,
                                     const engine::rhythm::BeatTrack& beats) const;
  /// The user acceleration (no gravity, no noise) at `songTime`, g.
  engine::Vec3 userAccelerationAt(double songTime, const engine::rhythm::BeatTrack& beats) const;
  /// One phone sample at `songTime`: user acceleration, gravity and fresh noise.
  engine::Vec3 sampleAt(double songTime, const engine::rhythm::BeatTrack& beats);
  /// The samples from `from` to `to` (song seconds) on the sample grid from 0, with their
  /// song times.
  std::vector<engine::AccelerationEvent> trace(double from, double to,
                                               const engine::rhythm::BeatTrack& beats);
  /// Seconds from the start of a pulse until it is at rest again.
  double pulseDuration() const;

 private:
  engine::Vec3 pulseAt(const Take& take, double sinceStart) const;
  double crossDelay(const Take& take) const;

  SimulatedPlayerDef def_;
  engine::MotionSynth flick_;
  engine::MotionSynth sharpStop_;
  engine::Random noise_;
  std::vector<Take> takes_;
};

}  // namespace game::sim
