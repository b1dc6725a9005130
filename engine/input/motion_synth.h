// MotionSynth: desktop play without a phone. A key press becomes a short, physically shaped
// acceleration pulse on that movement's axis, sampled at 60 Hz with gravity added, so the real
// detectors judge it. Key map (also in README.md):
//   Up arrow    forward flick (phone pushed away)   +z first
//   Down arrow  flick towards the player            -z first
//   Left arrow  flick to the left                   +x first
//   Right arrow flick to the right                  -x first
//   Space       sharp upward move                   -y first
// Start with install(); pulseAt() is the shape alone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/input_events.h"
#include "engine/core/random.h"

namespace engine {

class App;

enum class Movement { FORWARD, TOWARDS_PLAYER, LEFT, RIGHT, UP };

/// The knobs of the synthetic movements. Accelerations in g, times in seconds.
struct MotionSynthDef {
  float sampleRate = 60;     ///< samples per second, like a phone's accelerometer
  float pushPeak = 1.0f;     ///< peak of the decisive excursion, well past the 0.45 g threshold
  float pushSeconds = 0.1f;  ///< length of the push
  float stopSeconds = 0.3f;  ///< length of the stop, whose impulse cancels the push's
  float noise = 0.01f;       ///< half-width of the uniform noise on every axis
  std::uint64_t seed = 0x5eed;
};

class MotionSynth {
 public:
  explicit MotionSynth(MotionSynthDef def = {});
  ~MotionSynth();

  /// The movement a key makes, or none for keys outside the key map.
  static std::optional<Movement> movementForKey(Key key);
  /// The unit vector of a movement's decisive excursion in device axes (DESIGN.md's signs).
  static Vec3 direction(Movement movement);

  /// User acceleration (no gravity, no noise) of a movement `seconds` after it started. The
  /// first sample (0 s) is quiet, the push follows, then the stop and the return to rest.
  Vec3 pulseAt(Movement movement, double seconds) const;
  /// Seconds from the start of a movement until it is at rest again.
  double pulseDuration() const;

  /// Starts a movement at `time` (seconds on the backend's clock); movements may overlap.
  void start(Movement movement, double time);
  /// The samples, with gravity (0, -1, 0) and noise, of every tick after the previous call up
  /// to and including `time`. Ticks run at sampleRate from `origin` (the first call sets it).
  std::vector<AccelerationEvent> samplesUntil(double time);
  /// True while a movement is still under way.
  bool moving() const { return !active_.empty(); }

  /// Makes `app` play the synthesiser: at the start of every frame key presses start
  /// movements, the due samples are queued, and the virtual gyroscope reports gravity
  /// (0, -1, 0). The App keeps the synthesiser alive; the returned pointer is for inspection.
  /// While `sensorLive` answers true (a real accelerometer is sending), the synthesiser stands
  /// aside: it queues nothing, leaves gravity alone and drops the movements under way.
  static std::shared_ptr<MotionSynth> install(App& app, MotionSynthDef def = {},
                                              std::function<bool()> sensorLive = {});
  /// Stops the synthesiser installed on `app`; call it while that App exists (an App that
  /// ends removes it anyway).
  void uninstall(App& app);
  /// True while an installed synthesiser is the motion source: it made the latest frame's
  /// samples and virtual gyroscope, no real sensor being live. So a screen can say that the
  /// gyroscope it reads is the keyboard's.
  static bool isStandingIn();

 private:
  struct Active {
    Movement movement;
    double start;
  };
  void onFrame(App& app);
  void standAside(double now);

  MotionSynthDef def_;
  Random noise_;
  std::vector<Active> active_;
  std::optional<double> origin_;
  std::int64_t nextTick_ = 1;
  int callbackId_ = 0;
  std::function<bool()> sensorLive_;
};

}  // namespace engine
