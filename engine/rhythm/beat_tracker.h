// BeatTracker: places beats on an onset curve as it grows, by dynamic programming (each beat
// rewards the onset under it and pays for straying from the local tempo). When the loud accents
// fall halfway between the beats for several bars, and the drums' mid band agrees, the grid moves
// half a beat unless a clear kick keeps to it; when the drums' mid band holds a part of a beat
// away, or a shuffle's beat falls a third after the grid, or the percussive accents and the hi-hats
// hold the beat elsewhere (PhaseCheck), the grid moves there, unless that is half a beat and the
// kick keeps to the grid (the percussive accents, the kick's own, overrule it); when the chain
// jumps off the grid and the hi-hats do not follow, the grid holds (PhaseHold); when the tempo
// falls an octave, the grid goes on from the kick's half of the old one and makes no half-beat
// move while the kick keeps to it. Beats are committed behind a look-ahead and never change
// afterwards, so the game can rely on the first ones while the rest of the song is still being
// analysed. It marks where the tempo changed and says how sure it is of what it committed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/rhythm/phase_check.h"
#include "engine/rhythm/phase_hold.h"
#include "engine/rhythm/tempo_tracker.h"

namespace engine::rhythm {

struct TrackedBeat {
  double frame = 0;  ///< position in onset-curve frames, between frames allowed
  double bpm = 0;
  bool newTempo = false;  ///< the first beat, or the first at a tempo 4 % or more from the last
};

/// The onset curves the tracker reads (FeatureExtractor's), one value per frame computed so far.
struct OnsetCurves {
  std::span<const float> flux;       ///< every band, strongly compressed
  std::span<const float> accent;     ///< every band, little compressed
  std::span<const float> mid = {};   ///< 160–660 Hz, little compressed; empty for none
  std::span<const float> high = {};  ///< above 2.7 kHz (hi-hats), little compressed; or empty
  std::span<const float> low = {};   ///< below 160 Hz (kick, bass), little compressed; or empty
  std::span<const float> percussive = {};  ///< the median band's rise (the drums); or empty
};

class BeatTracker {
 public:
  explicit BeatTracker(double frameRate) : frameRate_(frameRate), tempo_(frameRate) {}

  /// Seconds of onset curve commit() needs beyond the point it commits to.
  static constexpr double LOOKAHEAD_SECONDS = 4.0;

  /// Appends to `out` the beats before frame `commitFrame`, reading `curves` (every frame computed
  /// so far, at least LOOKAHEAD_SECONDS past commitFrame unless `final`). With `final` the
  /// curve is complete and every remaining beat is committed.
  void commit(const OnsetCurves& curves, std::int64_t commitFrame, bool final,
              std::vector<TrackedBeat>& out);

  /// 0 → 1: how sure the tracker is of the beats committed so far: how periodic the onsets
  /// are at the beat, times how far the onsets on the beats stand above those between them,
  /// times the share of beats that kept the tempo of the beat before. 0 before any beat.
  double confidence() const;

 private:
  std::vector<float> prepare(std::span<const float> flux, std::int64_t from, std::int64_t to) const;
  std::vector<std::int64_t> placeBeats(const std::vector<float>& o, std::int64_t from,
                                       double period) const;
  bool offBeatsStronger(const std::vector<float>& a, const std::vector<float>& mid,
                        std::int64_t from, const std::vector<std::int64_t>& placed);
  static std::vector<std::int64_t> halfBeatLater(const std::vector<std::int64_t>& placed);
  void holdPhase(const OnsetCurves& curves, const std::vector<float>& o, std::int64_t from,
                 std::int64_t end, std::vector<std::int64_t>& placed);
  void correctPhase(const OnsetCurves& curves, std::int64_t from, std::int64_t end,
                    std::vector<std::int64_t>& placed);
  bool kickHolds(const OnsetCurves& curves, std::int64_t from, std::int64_t end,
                 const std::vector<std::int64_t>& placed, double ratio) const;
  bool chooseHalf(const OnsetCurves& curves, double oldPeriod);
  static double kickLean(const std::vector<float>& low, const std::vector<float>& mid,
                         std::int64_t from, const std::vector<std::int64_t>& a,
                         const std::vector<std::int64_t>& b);
  bool kickKeepsHalf(const OnsetCurves& curves, std::int64_t from, std::int64_t end,
                     const std::vector<std::int64_t>& placed) const;
  void weigh(const std::vector<float>& o, std::int64_t from, std::int64_t beat);
  void emit(double frame, std::vector<TrackedBeat>& out);

  double frameRate_;
  TempoTracker tempo_;
  double period_ = 0;
  std::optional<std::int64_t> lastBeat_;
  std::int64_t committedUntil_ = 0;
  // For the confidence: onsets on the beats and between them, and beats that kept the tempo.
  double periodicitySum_ = 0;
  int estimates_ = 0;
  double onBeats_ = 0;
  double betweenBeats_ = 0;
  int weighed_ = 0;
  int steadyBeats_ = 0;
  int emitted_ = 0;
  double lastBpm_ = 0;
  double markedBpm_ = 0;  // the tempo last marked as new
  PhaseCheck phase_;
  PhaseHold hold_;
  int phaseFlips_ = 0;                // commits in a row whose off-beats stood out
  bool halfChosen_ = false;           // the kick chose a half of the grid at a fall of an octave
  std::vector<std::int64_t> recent_;  // the last beats committed, oldest first
};

}  // namespace engine::rhythm
