/*
 * Moves particles on the CPU and draws each as one quad. update() hands the frame time to
 * simulate(), which ages and moves the particles, drops expired ones and then, while playing,
 * emits due bursts and the steady rate through emit(). play() restarts the cycle and fires bursts
 * due at time 0; stop() ends emission only, so particles already out live on. collect() puts the
 * remaining ones into a single draw-list item.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/context.h"

namespace engine {

std::shared_ptr<const Sprite> softDiscSprite() {
  static std::shared_ptr<const Sprite> sprite;
  static int context = -1;
  // The texture belongs to the context it was made in, so a change of live context rebuilds the
  // disc.
  if (!sprite || context != render_detail::liveContext()) {
    Image image = Image::filled(64, 64, {1, 1, 1, 0});
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // 31.5 is the midpoint of pixels 0 to 63. Alpha is 1 - d * d: 0.75 at d = 0.5, while the
        // corners, at d of about 1.39, clamp to 0.
        const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
        image.setPixel(x, y, {1, 1, 1, std::clamp(1.0f - d * d, 0.0f, 1.0f)});
      }
    }
    sprite = Sprite::whole(Texture::fromImage(image), "SoftDisc");
    context = render_detail::liveContext();
  }
  return sprite;
}

void ParticleSystem::start() {
  if (settings_.playOnAwake && !playing_)
    play();
}

void ParticleSystem::update() {
  simulate(engine::time().deltaTime());
}

void ParticleSystem::play() {
  playing_ = true;
  cycleTime_ = 0;
  emissionDebt_ = 0;
  nextBurst_ = 0;
  // emitUntil() stops at the first burst not yet due, so the list must be in time order.
  std::sort(settings_.bursts.begin(), settings_.bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  emitUntil(0);
}

void ParticleSystem::stop() {
  playing_ = false;
}

void ParticleSystem::emit(int count) {
  const Vec3 origin = object().position();
  const Quat rotation = object().rotation();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings_.maxParticles; ++i) {
    Vec3 direction;
    if (settings_.shape == ParticleShape::SPHERE) {
      const float angle = random_.range(0.0f, 2 * std::numbers::pi_v<float>);
      direction = {std::cos(angle), std::sin(angle), 0};
    } else {
      // The angle spreads to both sides of the object's up axis: 30 degrees gives a fan 60 degrees
      // wide.
      const float spread = settings_.coneAngle * std::numbers::pi_v<float> / 180.0f;
      const float angle = random_.range(-spread, spread);
      direction = rotation.rotate({std::sin(angle), std::cos(angle), 0});
    }
    Particle p;
    p.position = origin + direction * settings_.radius;
    p.velocity = direction * settings_.startSpeed;
    p.color = settings_.startColor;
    p.size = settings_.startSize;
    // The floor keeps collect() from dividing by zero in age / lifetime.
    p.lifetime = std::max(settings_.startLifetime, 0.0001f);
    particles_.push_back(p);
  }
}

void ParticleSystem::emitUntil(float cycleTime) {
  while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= cycleTime)
    emit(settings_.bursts[nextBurst_++].count);
}

void ParticleSystem::simulate(float seconds) {
  const float dt = seconds * settings_.simulationSpeed;
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_)
    return;
  cycleTime_ += dt;
  emitUntil(cycleTime_);
  // Fractions carry over between steps: a rate of 10 with dt 0.25 owes 2.5, so 2 are emitted and
  // 0.5 waits; the next step owes 3.
  emissionDebt_ += settings_.emissionRate * dt;
  const int count = static_cast<int>(emissionDebt_);
  emissionDebt_ -= static_cast<float>(count);
  emit(count);
  if (cycleTime_ >= settings_.duration) {
    if (settings_.looping) {
      // Subtracting keeps the overshoot: 5.1 in a cycle of 5 restarts at 0.1, and bursts due by
      // then fire at once.
      cycleTime_ -= settings_.duration;
      nextBurst_ = 0;
      emitUntil(cycleTime_);
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::collect(DrawList& list, const Camera&) {
  if (particles_.empty())
    return;
  const auto sprite = sprite_ ? sprite_ : softDiscSprite();
  list.beginItem({sprite->texture.get(), material_.get()}, sortKey());
  const UvRect uv = spriteUv(*sprite);
  for (const Particle& p : particles_) {
    const float t = p.age / p.lifetime;
    Color c = p.color;
    c.a *= lerp(1.0f, settings_.endAlpha, t);
    const float half = p.size * 0.5f;
    Vec2 along{0, half}, across{half, 0};
    const float speed = p.velocity.xy().length();
    if (settings_.renderMode == ParticleRenderMode::STRETCHED && speed > 0) {
      const Vec2 dir = p.velocity.xy() / speed;
      along = dir * (half * settings_.lengthScale);
      // Perpendicular to the motion: dir (0, 1) gives (1, 0), as in the unstretched quad.
      // lengthScale affects only the length, so the width stays p.size.
      across = Vec2{dir.y, -dir.x} * half;
    }
    const Vec2 centre = p.position.xy();
    const Vec2 corners[4] = {centre - along - across, centre - along + across,
                             centre + along + across, centre + along - across};
    list.quad(corners, uv, c);
  }
}

}  // namespace engine
