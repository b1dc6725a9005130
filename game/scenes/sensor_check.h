// SensorCheck: the component of the "SensorCheck" scene. Every fixed step it removes gravity
// from each acceleration sample (the gyroscope's gravity when there is one, else (0, -1, 0)),
// feeds the five detectors and counts what they report; every frame it fits the view to the
// screen and shows the readings.
// The read-only queries below are what the web page's test asks; find() reaches the live one.
#pragma once

#include <array>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/gameplay/gameplay_enums.h"
#include "game/scenes/detector_bank.h"
#include "game/scenes/sample_rate_meter.h"
#include "game/scenes/sensor_check_view.h"

namespace game {

class SensorCheck : public engine::Component {
 public:
  /// Seconds a row's highlight takes to fade after its detector fired.
  static constexpr float FLASH_SECONDS = 0.4f;
  /// What a phone without a gyroscope is taken to read as gravity: upright, g.
  static constexpr engine::Vec3 UPRIGHT_GRAVITY{0, -1, 0};

  /// The sensor check of the loaded scene, or nullptr when another scene is loaded. The pointer
  /// lives until the scene changes.
  static SensorCheck* find();

  /// The labels the readings go to; without one the check measures and shows nothing.
  void setView(SensorCheckView view) { view_ = std::move(view); }
  const SensorCheckView& view() const { return view_; }

  /// Times the movement's detector recognised it (GAMEPLAY_FRONT ... GAMEPLAY_UP); 0 for
  /// GAMEPLAY_NONE.
  int firedCount(GameplayMode movement) const { return bank_.triggeredCount(movement); }
  /// Times the movement's detector saw it made the wrong way round (never for GAMEPLAY_UP).
  int invertedCount(GameplayMode movement) const { return bank_.invertedCount(movement); }
  /// 1 the moment the movement fired, fading to 0 over FLASH_SECONDS.
  float flashLevel(GameplayMode movement) const;
  /// The latest sample, with gravity, g.
  engine::Vec3 acceleration() const { return acceleration_; }
  /// The gravity that the latest fixed step subtracted, g.
  engine::Vec3 gravity() const { return gravity_; }
  /// Samples that arrived in the last second.
  int sampleRate() const { return sampleRate_; }
  bool gyroscopePresent() const { return gyroscope_; }
  /// Times the detectors started over (after each movement settled).
  int detectorResets() const { return bank_.resetCount(); }

 protected:
  void start() override;
  void fixedUpdate() override;
  void update() override;

 private:
  void readGravity();

  DetectorBank bank_;
  SampleRateMeter meter_;
  SensorCheckView view_;
  engine::Vec3 acceleration_ = UPRIGHT_GRAVITY;
  engine::Vec3 gravity_ = UPRIGHT_GRAVITY;
  bool gyroscope_ = false;
  int sampleRate_ = 0;
  std::array<int, DetectorBank::MOVEMENT_COUNT> seenTriggers_{};
  std::array<float, DetectorBank::MOVEMENT_COUNT> flash_{};
  std::array<double, DetectorBank::MOVEMENT_COUNT> firedAt_{};
};

}  // namespace game
