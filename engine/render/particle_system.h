// ParticleSystem: an emitter that simulates and draws its own particles in world space, as
// round billboards or stretched along their velocity (speed streaks). Rates and bursts follow
// the system's own clock: scaled time × simulation speed.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/drawable.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {

enum class ParticleShape { SPHERE, CONE };
enum class ParticleRenderMode { BILLBOARD, STRETCHED };

struct ParticleBurst {
  float time = 0;  ///< seconds into the cycle
  int count = 10;
};

/// The emitter's settings; change them at any time (the next particles use them).
struct ParticleSettings {
  float duration = 5;  ///< seconds of one cycle
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 1;  ///< seconds
  float startSpeed = 5;     ///< world units per second
  float startSize = 0.1f;   ///< world units
  Color startColor;
  /// Multiplies the alpha at the end of a particle's life (1 keeps it, 0 fades it out).
  float endAlpha = 0;
  float simulationSpeed = 1;
  float emissionRate = 10;  ///< particles per second of the cycle
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  ParticleShape shape = ParticleShape::SPHERE;
  float radius = 0;      ///< sphere: particles start this far from the centre
  float coneAngle = 25;  ///< cone: degrees around the object's +y
  ParticleRenderMode renderMode = ParticleRenderMode::BILLBOARD;
  float lengthScale = 2;  ///< stretched: length = size × lengthScale
};

struct Particle {
  Vec3 position;
  Vec3 velocity;
  Color color;
  float size = 0;
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Drawable {
 public:
  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }
  void setSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  /// Additive by default, so overlapping particles glow.
  void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  /// Starts a cycle from its beginning (bursts fire again).
  void play();
  /// Stops emitting; live particles finish their lives.
  void stop();
  bool isPlaying() const { return playing_; }
  /// Removes every particle.
  void clear() { particles_.clear(); }
  /// Advances the system by `seconds` of its clock (before the simulation speed applies).
  void simulate(float seconds);
  const std::vector<Particle>& particles() const { return particles_; }
  void seed(std::uint64_t seed) { random_.seed(seed); }

  void collect(DrawList& list, const Camera& camera) override;

 protected:
  void start() override;
  void update() override;

 private:
  void emit(int count);
  void emitUntil(float cycleTime);

  ParticleSettings settings_;
  std::shared_ptr<const Sprite> sprite_;
  std::shared_ptr<Material> material_ = Material::sprite(BlendMode::ADDITIVE);
  std::vector<Particle> particles_;
  Random random_{0x9a27};
  float cycleTime_ = 0;
  float emissionDebt_ = 0;
  std::size_t nextBurst_ = 0;
  bool playing_ = false;
};

/// A soft white disc, the default particle picture (64 × 64).
std::shared_ptr<const Sprite> softDiscSprite();

}  // namespace engine
