/*
 * Gives birth to an emitter's particles, then moves and ages them in one flat list. Emit has Place
 * draw a start in the emitter's own space, carries it through `toSpace` and appends it; Step later
 * ages, moves and removes. Every draw comes from one generator, so adding or reordering a draw
 * changes those that follow for the same seed. Emit may reallocate the list and Step reorders it,
 * so keep no reference across either.
 */
#include "platform/particles/particle_simulation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace hoopcraft::platform {
namespace {

// Two unit vectors square to `axis` and to each other.
void Across(const glm::vec3& axis, glm::vec3& first, glm::vec3& second) {
  // `axis` must be of unit length. One close to vertical takes x as its helper, since crossing
  // near-parallel vectors gives almost zero, which cannot be normalized.
  const glm::vec3 helper = std::fabs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  first = glm::normalize(glm::cross(helper, axis));
  second = glm::cross(axis, first);
}

glm::vec3 UnitOr(const glm::vec3& v, const glm::vec3& fallback) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : fallback;
}

}  // namespace

void ParticleRandom::Seed(uint64_t seed) {
  // splitmix64 of the seed, so that nearby seeds start far apart.
  uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  _state = z ^ (z >> 31);
}

uint32_t ParticleRandom::Next() {
  // PCG32 (XSH RR).
  const uint64_t old = _state;
  _state = old * 6364136223846793005ULL + 1442695040888963407ULL;
  const auto xorShifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
  const auto rotation = static_cast<uint32_t>(old >> 59U);
  // The mask matters when `rotation` is 0: the left shift becomes 0 rather than 32, which is
  // undefined for 32 bits.
  return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

glm::vec3 ParticleSimulation::OnSphere() {
  // Equal bands of height hold equal areas of a sphere, so an even `y` does not crowd the poles.
  const float y = _random.Range(-1, 1);
  const float around = _random.Range(0, glm::two_pi<float>());
  const float ring = std::sqrt(std::max(0.0f, 1 - y * y));
  return {ring * std::cos(around), y, ring * std::sin(around)};
}

glm::vec3 ParticleSimulation::WithinCone(const glm::vec3& axis, float halfAngleDegrees) {
  const glm::vec3 along = UnitOr(axis, glm::vec3(0, 1, 0));
  glm::vec3 first;
  glm::vec3 second;
  Across(along, first, second);
  // Uniform over the cap of the unit sphere that the cone cuts out.
  const float lowest = std::cos(glm::radians(std::clamp(halfAngleDegrees, 0.0f, 180.0f)));
  // A half angle of 0 makes `lowest` 1, which leaves the axis itself; at 90 degrees `lowest` is 0
  // and a draw of 0.25 gives a cosine of 0.75.
  const float cosine = 1 - _random.Value() * (1 - lowest);
  const float sine = std::sqrt(std::max(0.0f, 1 - cosine * cosine));
  const float around = _random.Range(0, glm::two_pi<float>());
  return along * cosine + (first * std::cos(around) + second * std::sin(around)) * sine;
}

ParticleSimulation::Birth ParticleSimulation::Place(const ParticleEffect& effect) {
  switch (effect.shape) {
    case EmitterShape::Point:
      return {glm::vec3(0), WithinCone(effect.axis, effect.angle)};
    case EmitterShape::Cone: {
      glm::vec3 first;
      glm::vec3 second;
      Across(UnitOr(effect.axis, glm::vec3(0, 1, 0)), first, second);
      // The root evens out the disc: a draw of 0.25 lands at half the radius, inside which lies a
      // quarter of the area.
      const float distance = effect.radius * std::sqrt(_random.Value());
      const float around = _random.Range(0, glm::two_pi<float>());
      const glm::vec3 offset = (first * std::cos(around) + second * std::sin(around)) * distance;
      return {offset, WithinCone(effect.axis, effect.angle)};
    }
    case EmitterShape::Sphere:
    case EmitterShape::Hemisphere: {
      glm::vec3 out = OnSphere();
      if (effect.shape == EmitterShape::Hemisphere) out.y = std::fabs(out.y);
      // The cube root does the same for volume: a draw of 0.125 lands at half the radius.
      return {out * effect.radius * std::cbrt(_random.Value()), out};
    }
    case EmitterShape::Box: {
      const glm::vec3 unit(_random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f),
                           _random.Range(-0.5f, 0.5f));
      return {unit * effect.boxSize, WithinCone(effect.axis, effect.angle)};
    }
    case EmitterShape::Circle: {
      const float around = _random.Range(0, glm::two_pi<float>());
      const glm::vec3 out(std::cos(around), 0, std::sin(around));
      return {out * effect.radius, out};
    }
  }
  return {glm::vec3(0), glm::vec3(0, 1, 0)};
}

int ParticleSimulation::Emit(const ParticleEffect& effect, int count, const glm::mat4& toSpace,
                             float ageAhead) {
  // Signed, so that a cap lowered under the live count leaves no room: 100 - 120 is raised to 0.
  const auto room = static_cast<int>(
      std::max<ptrdiff_t>(0, effect.maxParticles - static_cast<ptrdiff_t>(_particles.size())));
  const int made = std::clamp(count, 0, room);
  // A burst grows the store once, not once per doubling on its way up.
  const size_t needed = _particles.size() + static_cast<size_t>(made);
  if (needed > _particles.capacity())
    _particles.reserve(std::max(needed, 2 * _particles.capacity()));
  const glm::mat3 turn(toSpace);
  for (int i = 0; i < made; ++i) {
    const Birth birth = Place(effect);
    Particle& particle = _particles.emplace_back();
    particle.lifetime = _random.Pick(effect.lifetime);
    // Scale in `toSpace` moves the birth place but not the speed, as the turned direction is made
    // unit length again. This comes before the position, which uses it.
    particle.velocity =
        UnitOr(turn * birth.direction, birth.direction) * _random.Pick(effect.speed);
    particle.position =
        glm::vec3(toSpace * glm::vec4(birth.position, 1)) + particle.velocity * ageAhead;
    particle.age = ageAhead;
    particle.size = _random.Pick(effect.size);
    particle.rotation = glm::radians(_random.Pick(effect.rotation));
    particle.spin = glm::radians(_random.Pick(effect.spin));
    particle.phase = _random.Value();
    if (!effect.colors.empty()) {
      const auto pick =
          static_cast<size_t>(_random.Value() * static_cast<float>(effect.colors.size()));
      particle.color = effect.colors[std::min(pick, effect.colors.size() - 1)];
    }
  }
  return made;
}

void ParticleSimulation::Step(const ParticleEffect& effect, float seconds,
                              const glm::vec3& gravity) {
  if (seconds <= 0) return;
  const glm::vec3 pull = gravity * effect.gravity * seconds;
  // Held at 0 so that a long step stops a particle instead of reversing it: drag 3 over 0.5 s
  // would give -0.5.
  const float keep = std::max(0.0f, 1 - effect.drag * seconds);
  const float swayTurn = glm::two_pi<float>() * 0.8f;
  for (size_t i = 0; i < _particles.size();) {
    Particle& particle = _particles[i];
    particle.age += seconds;
    if (particle.age >= particle.lifetime) {
      // The order of live particles does not matter: the last one fills the gap.
      particle = _particles.back();
      _particles.pop_back();
      // `i` stays put, so the particle moved into the gap gets its own step.
      continue;
    }
    particle.velocity = (particle.velocity + pull) * keep;
    particle.position += particle.velocity * seconds;
    if (effect.sway != 0) {
      // `phase` shifts the swing by up to 4 seconds, so particles born together do not sway in
      // step.
      const float swing = swayTurn * (particle.age + particle.phase * 4);
      particle.position +=
          glm::vec3(std::cos(swing), 0, std::sin(swing * 0.7f)) * (effect.sway * seconds);
    }
    particle.rotation += particle.spin * seconds;
    ++i;
  }
}

}  // namespace hoopcraft::platform
