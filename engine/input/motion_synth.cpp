#include "engine/input/motion_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/app.h"

namespace engine {

namespace {
constexpr Vec3 GRAVITY{0, -1, 0};

// The installed synthesiser that supplied the latest frame's motion; one App runs at a time.
const MotionSynth* standingIn = nullptr;

// Half a sine over `length` seconds: the smooth rise and fall of a hand's push.
float halfSine(double t, double length) {
  if (t <= 0 || t >= length)
    return 0;
  return static_cast<float>(std::sin(std::numbers::pi * t / length));
}
}  // namespace

MotionSynth::MotionSynth(MotionSynthDef def) : def_(def), noise_(def.seed) {}

MotionSynth::~MotionSynth() {
  if (standingIn == this)
    standingIn = nullptr;
}

bool MotionSynth::isStandingIn() {
  return standingIn != nullptr;
}

std::optional<Movement> MotionSynth::movementForKey(Key key) {
  switch (key) {
    case Key::UP:
      return Movement::FORWARD;
    case Key::DOWN:
      return Movement::TOWARDS_PLAYER;
    case Key::LEFT:
      return Movement::LEFT;
    case Key::RIGHT:
      return Movement::RIGHT;
    case Key::SPACE:
      return Movement::UP;
    default:
      return std::nullopt;
  }
}

Vec3 MotionSynth::direction(Movement movement) {
  // The engine reports the negative of the kinematic acceleration (DESIGN.md, "Motion input").
  switch (movement) {
    case Movement::FORWARD:
      return {0, 0, 1};
    case Movement::TOWARDS_PLAYER:
      return {0, 0, -1};
    case Movement::LEFT:
      return {1, 0, 0};
    case Movement::RIGHT:
      return {-1, 0, 0};
    case Movement::UP:
      return {0, -1, 0};
  }
  return {};
}

Vec3 MotionSynth::pulseAt(Movement movement, double seconds) const {
  // One quiet tick first, so a detector sees a near-side sample before the push.
  const double quiet = 1.0 / def_.sampleRate;
  const double push = def_.pushSeconds;
  const double stop = def_.stopSeconds;
  const double t = seconds - quiet;
  // Equal impulses: the hand ends at rest. The stop is longer and so stays weaker.
  const float stopPeak = def_.pushPeak * static_cast<float>(push / stop);
  const float value = def_.pushPeak * halfSine(t, push) - stopPeak * halfSine(t - push, stop);
  return direction(movement) * value;
}

double MotionSynth::pulseDuration() const {
  return 1.0 / def_.sampleRate + def_.pushSeconds + def_.stopSeconds;
}

void MotionSynth::start(Movement movement, double time) {
  active_.push_back({movement, time});
}

std::vector<AccelerationEvent> MotionSynth::samplesUntil(double time) {
  std::vector<AccelerationEvent> out;
  if (!origin_) {
    origin_ = time;
    return out;
  }
  for (;;) {
    const double tick = *origin_ + static_cast<double>(nextTick_) / def_.sampleRate;
    if (tick > time + 1e-9)
      break;
    ++nextTick_;
    Vec3 user;
    for (const Active& a : active_) {
      if (tick >= a.start - 1e-9)
        user += pulseAt(a.movement, tick - a.start);
    }
    const Vec3 noise{noise_.range(-def_.noise, def_.noise), noise_.range(-def_.noise, def_.noise),
                     noise_.range(-def_.noise, def_.noise)};
    out.push_back({GRAVITY + user + noise, tick});
    std::erase_if(active_, [&](const Active& a) { return tick - a.start >= pulseDuration(); });
  }
  return out;
}

std::shared_ptr<MotionSynth> MotionSynth::install(App& app, MotionSynthDef def,
                                                  std::function<bool()> sensorLive) {
  auto synth = std::make_shared<MotionSynth>(def);
  synth->origin_ = app.backend().now();
  synth->sensorLive_ = std::move(sensorLive);
  App* host = &app;
  synth->callbackId_ =
      app.addStageCallback(Stage::AFTER_INPUT, [synth, host] { synth->onFrame(*host); });
  return synth;
}

void MotionSynth::uninstall(App& app) {
  if (callbackId_ != 0)
    app.removeStageCallback(callbackId_);
  callbackId_ = 0;
  if (standingIn == this)
    standingIn = nullptr;
}

void MotionSynth::onFrame(App& app) {
  if (sensorLive_ && sensorLive_()) {
    standAside(app.backend().now());
    return;
  }
  Input& in = app.input();
  for (const KeyEvent& key : in.keyEvents()) {
    if (!key.down || key.repeat)
      continue;
    // A press never reaches back before a tick already delivered.
    const double lastTick = *origin_ + static_cast<double>(nextTick_ - 1) / def_.sampleRate;
    if (auto movement = movementForKey(key.key))
      start(*movement, std::max(key.time, lastTick));
  }
  for (const AccelerationEvent& e : samplesUntil(app.backend().now()))
    in.queueAcceleration(e);
  in.setGravity(GRAVITY, true);
  standingIn = this;
}

// Skips the ticks up to `now`, so that if the sensor falls silent the synthesiser resumes from
// the present instead of catching up.
void MotionSynth::standAside(double now) {
  if (standingIn == this)
    standingIn = nullptr;
  active_.clear();
  if (now > *origin_)
    nextTick_ = static_cast<std::int64_t>(std::floor((now - *origin_) * def_.sampleRate)) + 1;
}

}  // namespace engine
