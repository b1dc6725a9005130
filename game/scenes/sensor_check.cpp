/*
 * Takes in motion samples on fixed steps and shows the results on frames. A fixed step reads
 * gravity first, passes each queued sample less that gravity to the detectors, then notes the time
 * for a detector whose count has changed. A frame turns those times into fading highlights and
 * hands the view one full set of readings.
 */
#include "game/scenes/sensor_check.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/input/motion_synth.h"
#include "engine/render/screen.h"

namespace game {

SensorCheck* SensorCheck::find() {
  const auto found = engine::app().scenes().findObjectsOfType<SensorCheck>();
  return found.empty() ? nullptr : found.front();
}

void SensorCheck::start() {
  engine::input().setGyroscopeEnabled(true);
  readGravity();
}

void SensorCheck::readGravity() {
  const engine::Input& input = engine::input();
  gyroscope_ = input.gyroscopeAvailable();
  gravity_ = gyroscope_ ? input.gravity() : UPRIGHT_GRAVITY;
}

void SensorCheck::fixedUpdate() {
  readGravity();
  for (const engine::AccelerationEvent& event : engine::input().accelerationEvents()) {
    acceleration_ = event.acceleration;
    meter_.add(event.time);
    // With upright gravity a sample of (0.5, -1, 0) reaches the detectors as (0.5, 0, 0), so a
    // phone held still and upright feeds them about zero.
    bank_.feed(event.acceleration - gravity_, event.time);
  }
  const double now = engine::time().unscaledTime();
  for (std::size_t i = 0; i < DetectorBank::MOVEMENT_COUNT; ++i) {
    const int count = bank_.triggeredCount(DetectorBank::MOVEMENTS[i]);
    // Comparing totals means that several triggers within one step start a single flash.
    if (count != seenTriggers_[i]) {
      seenTriggers_[i] = count;
      firedAt_[i] = now;
      flash_[i] = 1;
    }
  }
}

void SensorCheck::update() {
  // Samples carry the backend's clock, so their age is measured on it.
  sampleRate_ = meter_.samplesPerSecond(engine::app().backend().now());
  const double now = engine::time().unscaledTime();
  SensorCheckReadings readings;
  for (std::size_t i = 0; i < DetectorBank::MOVEMENT_COUNT; ++i) {
    // firedAt_ holds no real time until the first trigger, so a row that has not fired keeps its
    // flash at 0.
    if (seenTriggers_[i] > 0) {
      const auto age = static_cast<float>(now - firedAt_[i]);
      // At an age of 0.1 s the level is 1 - 0.1 / 0.4 = 0.75; from 0.4 s on the clamp holds it at
      // 0.
      flash_[i] = std::clamp(1 - age / FLASH_SECONDS, 0.0f, 1.0f);
    }
    readings.triggered[i] = bank_.triggeredCount(DetectorBank::MOVEMENTS[i]);
    readings.inverted[i] = bank_.invertedCount(DetectorBank::MOVEMENTS[i]);
  }
  readings.acceleration = acceleration_;
  readings.gravity = gravity_;
  readings.samplesPerSecond = sampleRate_;
  readings.gyroscope = gyroscope_;
  readings.simulated = engine::MotionSynth::isStandingIn();
  readings.flash = flash_;
  const engine::ScreenSize screen = engine::screenSize();
  view_.fitScreen({static_cast<float>(screen.width), static_cast<float>(screen.height)});
  view_.show(readings);
}

float SensorCheck::flashLevel(GameplayMode movement) const {
  const auto index = DetectorBank::indexOf(movement);
  return index ? flash_[*index] : 0;
}

}  // namespace game
