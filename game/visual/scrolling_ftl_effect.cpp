/*
 * Drives a particle system through a quick speed-up, a hold and a partial slow-down. One value x
 * sets speed, playback rate and streak length together, and tweens move it from 0 to 1 and later
 * back to 0.75. The second stage is only built when the first completes.
 */
#include "game/visual/scrolling_ftl_effect.h"

#include <utility>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"

namespace game {

namespace {

// The streaks at x (0 to 1): faster, quicker and longer as x grows.
void applyStreak(engine::ParticleSystem& particles, float x, float baseLength) {
  engine::ParticleSettings& s = particles.settings();
  s.startSpeed = 60 + 40 * x;
  s.simulationSpeed = 1 + 2.5f * x;
  s.lengthScale = baseLength + 50 * x;
}

}  // namespace

void ScrollingFTLEffect::runFTLEffect(float seconds, std::function<void()> closure) {
  engine::SceneObject* cameraObject = particlesCamera.get();
  engine::SceneObject* systemObject = particlesSystem.get();
  auto* particles = systemObject ? systemObject->getComponent<engine::ParticleSystem>() : nullptr;
  if (!cameraObject || !cameraObject->getComponent<engine::Camera>() || !particles)
    return;
  particles->settings().duration = seconds;
  particles->play();
  // The tween callbacks hold this handle rather than the raw pointer, so they can tell when the
  // particle system has gone.
  const engine::Ref<engine::ParticleSystem> ref = particles;
  auto streak = [ref](float baseLength) {
    return [ref, baseLength](float x) {
      if (engine::ParticleSystem* p = ref.get())
        applyStreak(*p, x, baseLength);
    };
  };
  auto easeOff = [ref, seconds, streak, closure = std::move(closure)] {
    if (!ref.alive())
      return;
    // For 2 seconds, the rise takes 0.4 and the wait 1.0, so the closure runs at 1.4. The shorter
    // base length then takes the streaks from 80 to 60 at once, and they ease to 47.5.
    engine::tween::sequence()
        .setTarget(*ref)
        .appendInterval(seconds * 0.5f)
        .appendCallback(closure)
        .append(engine::tween::to(1.0f, 0.75f, seconds / 3, streak(10)));
  };
  engine::tween::to(0.0f, 1.0f, seconds / 5, streak(30))
      .setEase(engine::Ease::OUT_CUBIC)
      .setTarget(*particles)
      .onComplete(easeOff);
}

}  // namespace game
