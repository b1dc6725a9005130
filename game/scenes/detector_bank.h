// DetectorBank: the five movement detectors on one stream of user acceleration, counting what
// each reports. A game's detector lives for one light's window; these run without end, so the
// whole bank starts over once the phone has settled after a movement (or a second after a
// verdict, for a phone that never settles) and every flick is judged from a clean slate.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "engine/core/math.h"
#include "game/gameplay/back_motion_detector.h"
#include "game/gameplay/front_motion_detector.h"
#include "game/gameplay/gameplay_enums.h"
#include "game/gameplay/left_motion_detector.h"
#include "game/gameplay/motion_delegates.h"
#include "game/gameplay/right_motion_detector.h"
#include "game/gameplay/up_motion_detector.h"

namespace game {

class DetectorBank : FrontMotionDelegate,
                     BackMotionDelegate,
                     LeftMotionDelegate,
                     RightMotionDelegate,
                     UpMotionDelegate {
 public:
  static constexpr std::size_t MOVEMENT_COUNT = 5;
  /// The five movements in the order the bank (and the sensor check) lists them.
  static constexpr std::array<GameplayMode, MOVEMENT_COUNT> MOVEMENTS{
      GameplayMode::GAMEPLAY_FRONT, GameplayMode::GAMEPLAY_BACK, GameplayMode::GAMEPLAY_LEFT,
      GameplayMode::GAMEPLAY_RIGHT, GameplayMode::GAMEPLAY_UP};
  /// g on every axis: below it the phone counts as still.
  static constexpr float REST_LIMIT = 0.2f;
  /// Seconds of stillness after a movement before the bank starts over.
  static constexpr double SETTLE_SECONDS = 0.25;
  /// Seconds after a verdict when the bank starts over even if the phone never settled.
  static constexpr double VERDICT_HOLD_SECONDS = 1.0;

  DetectorBank();
  DetectorBank(const DetectorBank&) = delete;
  DetectorBank& operator=(const DetectorBank&) = delete;

  /// One sample of user acceleration (g, gravity removed) taken at `time` (seconds, in order).
  void feed(engine::Vec3 userAcceleration, double time);

  /// Movements reported as made; 0 for GAMEPLAY_NONE.
  int triggeredCount(GameplayMode movement) const;
  /// Movements reported as made the wrong way round; 0 for GAMEPLAY_NONE (and always for UP,
  /// whose detector has no such report).
  int invertedCount(GameplayMode movement) const;
  /// Sample time of the movement's latest trigger; none before the first.
  std::optional<double> lastTriggerTime(GameplayMode movement) const;
  /// How many times the bank has started over.
  int resetCount() const { return resets_; }

  /// The position of a movement in MOVEMENTS; none for GAMEPLAY_NONE.
  static std::optional<std::size_t> indexOf(GameplayMode movement);

 private:
  void frontMotionTriggered(MotionDetector&, float) override { triggered(0); }
  void frontMotionInverted(MotionDetector&, float) override { inverted(0); }
  void frontMotionPeakDetected(MotionDetector&, float) override {}
  void backMotionTriggered(MotionDetector&, float) override { triggered(1); }
  void backMotionInverted(MotionDetector&, float) override { inverted(1); }
  void backMotionPeakDetected(MotionDetector&, float) override {}
  void leftMotionTriggered(MotionDetector&, float) override { triggered(2); }
  void leftMotionInverted(MotionDetector&, float) override { inverted(2); }
  void leftMotionPeakDetected(MotionDetector&, float) override {}
  void rightMotionTriggered(MotionDetector&, float) override { triggered(3); }
  void rightMotionInverted(MotionDetector&, float) override { inverted(3); }
  void rightMotionPeakDetected(MotionDetector&, float) override {}
  void upMotionTriggered(MotionDetector&, float) override { triggered(4); }
  void upMotionPeakDetected(MotionDetector&, float) override {}

  void triggered(std::size_t index);
  void inverted(std::size_t index);
  /// Whether the bank should start over before it judges the sample taken at `time`.
  bool dueForReset(bool still, double time);
  void resetAll();
  std::array<MotionDetector*, MOVEMENT_COUNT> detectors();

  FrontMotionDetector front_;
  BackMotionDetector back_;
  LeftMotionDetector left_;
  RightMotionDetector right_;
  UpMotionDetector up_;
  std::array<int, MOVEMENT_COUNT> triggered_{};
  std::array<int, MOVEMENT_COUNT> inverted_{};
  std::array<std::optional<double>, MOVEMENT_COUNT> lastTrigger_{};
  double now_ = 0;
  bool moved_ = false;                // a sample beyond the rest limit since the last reset
  std::optional<double> stillSince_;  // start of the present run of still samples
  std::optional<double> verdictAt_;   // first verdict since the last reset
  int resets_ = 0;
};

}  // namespace game
