// Showcase: the game screen played to a steady generated beat, without a song, for review and
// screenshots ("Showcase", `--showcase`, `#showcase`). On a four-bar cycle it walks through
// everything the game screen can show: the intro, beat pulses and lights, the dots of every kind
// at fixed rows of the ramp exploding or fading, each judgement word, hearts emptying and
// filling, the player figure's reactions, a segment's colour change, a speed streak, and from
// the fourth cycle on the rainbow of a song's last section.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/rhythm/rhythm_data.h"
#include "game/scenes/game_scene_layout.h"

namespace game {

class ShowcaseDots;

class Showcase final : public engine::Component {
 public:
  explicit Showcase(GameSceneLayout layout);
  ~Showcase() override;

  static constexpr float BPM = 120;
  static constexpr double BEAT_SECONDS = 60.0 / BPM;
  /// Seconds before the first beat: the intro plays first.
  static constexpr double LEAD_IN_SECONDS = 3.5;
  static constexpr int BEATS_PER_CYCLE = 16;
  /// The cycle from which the rainbow of a last section runs.
  static constexpr int RAINBOW_CYCLE = 3;

  /// Beats played since the first (0 before it).
  int beatsPlayed() const { return beatsPlayed_; }

 protected:
  void start() override;
  void update() override;

 private:
  void onBeat(int beat);
  void onBar(int bar, int cycle);
  void showJudgement(int bar);
  void reactToMove(int bar);
  void speedStreak();
  void changeSegment(int cycle);
  void updateSpectrum(double sinceBeat);
  double showTime() const;

  GameSceneLayout layout_;
  std::unique_ptr<ShowcaseDots> dots_;
  engine::rhythm::BeatTrack beats_{"Beats"};
  std::vector<float> spectrum_;
  double startTime_ = 0;
  int beatsPlayed_ = 0;
};

}  // namespace game
