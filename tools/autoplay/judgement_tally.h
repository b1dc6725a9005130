// JudgementTally: the judgements of a game, read from the judge's rows as they complete or
// miss, graded by the judge's own rule (full marks within an eighth of a beat of the entry's
// time, at the judged time the detectors saw). It watches; it never calls into the judge.
#pragma once

#include <set>
#include <string>
#include <utility>

namespace game {
class ScrollingGameManager;
}  // namespace game

namespace game::autoplay {

struct Judgements {
  int perfect = 0;   ///< made within an eighth of a beat
  int good = 0;      ///< made later or earlier than that, inside the window
  int missed = 0;    ///< the window closed without the movement
  int inverted = 0;  ///< missed because the opposite movement was made
  int forgiven = 0;  ///< inverted but forgiven, also counted as made (read from the judge's log)

  int made() const { return perfect + good; }
  bool operator==(const Judgements&) const = default;
};

class JudgementTally {
 public:
  /// Reads the rows of `judge` after a frame whose samples were judged at `judgedTime` (the
  /// judge's audio time when the frame began), counting each row once per continue.
  void observe(const ScrollingGameManager& judge, float judgedTime);
  /// A continue restarts the track: rows judged again from there count again.
  void startOver() { ++generation_; }
  const Judgements& judgements() const { return judgements_; }

 private:
  Judgements judgements_;
  std::set<std::pair<int, std::string>> seen_;
  int generation_ = 0;
};

}  // namespace game::autoplay
