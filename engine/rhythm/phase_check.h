// PhaseCheck: whether the beats the tracker placed sit on the drums' accents or a fixed part of a
// beat away from them (half a beat under syncopated melody, a third or two in a shuffle, a quarter
// under swung sixteenths), judged on the mid accent curve (160–660 Hz: the snare's body and the
// kick's click) with the hi-hats' say away from the half-beat, on the shape of a shuffle locked
// onto its swung upbeat, or on the percussive accents with the hi-hats (drums that hold the beat
// under a melody's syncopations), and the part of a beat to move the grid by once that has held for
// several bars. BeatTracker asks it once per commit.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::rhythm {

class PhaseCheck {
 public:
  /// Commits in a row (a second of music each, each reading the look-ahead too) that must
  /// favour the same shift before it is given: ten beats at 100 BPM.
  static constexpr int COMMITS = 6;
  /// A shuffle's shape is specific enough to need fewer: its beat is there from the first bar.
  static constexpr int SHUFFLE_COMMITS = COMMITS / 2;

  /// The part of a beat (0 → 1, later) by which the grid should move, or 0 to keep it. `mid`
  /// and `all` are the mid and the every-band accent curves, one value per frame from frame
  /// `from`; `placed` the beats placed on them (ascending frames, `from` on). A shift is given
  /// when, in COMMITS commits in a row, the mid accents at that part of each beat beat those on
  /// the beats by a clear ratio while the every-band accents there are nearly as strong and,
  /// off the half-beat, the hi-hat accents `high` (empty for none) nearly as strong too; or, with
  /// no such part, when the every-band accents hold a hit a third of a beat on and nothing after
  /// it (a shuffle whose grid sits on the upbeat: the answer is a third); or, with neither, where
  /// the hi-hats, with the percussive accents `percussive` (empty for none) there too, stand well
  /// above the grid (a ride or a crash on the beats under a melody's swung eighths or a riff's
  /// off-beats). It starts counting again once it answers.
  double shiftFor(const std::vector<float>& mid, const std::vector<float>& all, std::int64_t from,
                  const std::vector<std::int64_t>& placed, const std::vector<float>& high = {},
                  const std::vector<float>& percussive = {});
  /// Whether the last shift given came from the hi-hats with the percussive accents: the drums
  /// themselves hold the beat there, so a low band that keeps to the grid is a bass line.
  bool drumsLed() const { return drumsLed_; }

  /// `placed` moved `shift` of a beat later (0 < shift < 1), leaving out any beat closer than
  /// half a beat to `lastBeat`, the last beat committed; `period` in frames.
  static std::vector<std::int64_t> shifted(const std::vector<std::int64_t>& placed, double shift,
                                           std::int64_t lastBeat, double period);

 private:
  int candidate_ = -1;  // the profile bin that stood out in the commits counted
  int commits_ = 0;     // commits in a row in which it did
  bool drumsLed_ = false;
};

}  // namespace engine::rhythm
