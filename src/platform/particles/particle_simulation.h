#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/particles/particle_effect.h"

namespace hoopcraft::platform {

// One live particle, in its simulation's space.
struct Particle {
  glm::vec3 position{0};
  float age = 0;
  glm::vec3 velocity{0};
  float lifetime = 1;
  glm::vec4 color{1};
  float size = 0.1f;
  float rotation = 0;  // radians
  float spin = 0;      // radians per second
  float phase = 0;     // 0…1, the particle's own offset for sway and flutter

  float Life() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

// A small, fast generator of the particles' random draws. Each emitter has its own, so that
// how many particles an effect makes never changes the game's own seeded draws.
class ParticleRandom {
 public:
  explicit ParticleRandom(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t Next();
  // Uniform in [0, 1).
  float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  float Range(float low, float high) { return low + (high - low) * Value(); }
  float Pick(const RandomRange& range) { return Range(range.min, range.max); }

 private:
  uint64_t _state = 0;
};

// The particles of one emitter: born from an effect's description, moved and aged by time,
// dead at the end of their lifetime. It knows nothing of the scene: the emitter tells it where
// the emitter stands (`toSpace`: the emitter's space into the simulation's) and which way
// gravity pulls in the simulation's space.
class ParticleSimulation {
 public:
  explicit ParticleSimulation(uint64_t seed = 1) : _random(seed) {}

  void Seed(uint64_t seed) { _random.Seed(seed); }
  // Up to `count` new particles (no more than the effect's cap allows), already `ageAhead`
  // seconds old and moved that far, so that those born between two frames spread out instead
  // of leaving in clumps. Returns how many were made.
  int Emit(const ParticleEffect& effect, int count, const glm::mat4& toSpace, float ageAhead = 0);
  // Ages and moves every particle by `seconds`; those at the end of their life go.
  void Step(const ParticleEffect& effect, float seconds, const glm::vec3& gravity);
  void Clear() { _particles.clear(); }

  const std::vector<Particle>& Particles() const { return _particles; }
  size_t Count() const { return _particles.size(); }

 private:
  struct Birth {
    glm::vec3 position;
    glm::vec3 direction;
  };
  Birth Place(const ParticleEffect& effect);
  glm::vec3 WithinCone(const glm::vec3& axis, float halfAngleDegrees);
  glm::vec3 OnSphere();

  std::vector<Particle> _particles;
  ParticleRandom _random;
};

}  // namespace hoopcraft::platform
