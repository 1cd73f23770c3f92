#pragma once

#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "platform/render/particle_batch.h"

namespace hoopcraft::platform {

// A number drawn uniformly from [min, max] for each particle; equal bounds give a constant.
struct RandomRange {
  float min = 0;
  float max = 0;

  constexpr RandomRange() = default;
  // Implicit, so that a constant reads as a plain number: `effect.speed = 3;`.
  constexpr RandomRange(float value) : min(value), max(value) {}
  constexpr RandomRange(float low, float high) : min(low), max(high) {}
};

// A value over a particle's life, from 0 (born) to 1 (dead): straight lines between the keys,
// the first key's value before it and the last one's after it. Without keys it is 1 throughout,
// so that an empty curve leaves what it multiplies alone.
struct LifeCurve {
  std::vector<std::pair<float, float>> keys;

  float Evaluate(float life) const;
};

// Colours over a particle's life, like LifeCurve; they multiply the particle's start colour.
struct LifeGradient {
  std::vector<std::pair<float, glm::vec4>> keys;

  glm::vec4 Evaluate(float life) const;
};

// `count` particles at once, `time` seconds into each emission cycle.
struct ParticleBurst {
  float time = 0;
  int count = 0;
};

// Where new particles appear, in the emitter's own space, and which way they start. The
// "axis" below is ParticleEffect::axis.
enum class EmitterShape {
  Point,       // at the origin, within `angle` of the axis
  Cone,        // from a disc of `radius` across the axis, within `angle` of it
  Sphere,      // inside a ball of `radius`, outwards in every direction
  Hemisphere,  // inside the half of that ball on the +y side, outwards
  Box,         // anywhere in a box of `boxSize`, within `angle` of the axis
  Circle,      // on a circle of `radius` in the x–z plane, outwards along it
};

// Where live particles are kept: in the emitter's space (they move with it) or in the world
// (they stay where they were born when the emitter moves).
enum class SimulationSpace { Local, World };

// A particle emitter's whole description: plain data, so that an effect can be written down
// once, kept in a table and given to any number of ParticleSystem components.
//
// Times are seconds, distances metres, angles degrees, colours linear RGBA 0…1 (colour values
// above 1 are brighter than white: with bloom on they glow).
struct ParticleEffect {
  // ---- The emission cycle ----
  // Length of one cycle; bursts are placed in it and the rate emits through it.
  float duration = 1;
  // A looping effect starts the next cycle at the end of each; otherwise it stops emitting.
  bool looping = false;
  // Wait after Play before the first cycle starts.
  float startDelay = 0;
  // Plays whenever its object becomes active.
  bool playOnActivate = false;
  // Live particles at most; emission beyond it is dropped.
  int maxParticles = 1000;
  SimulationSpace space = SimulationSpace::Local;

  // ---- Each particle at birth ----
  RandomRange lifetime{1};
  RandomRange speed{1};
  // Height of the quad (its width is `aspect` times it).
  RandomRange size{0.1f};
  RandomRange rotation{0};
  // Degrees per second about the facing axis.
  RandomRange spin{0};
  // Each particle takes one of these at random (empty: white).
  std::vector<glm::vec4> colors{glm::vec4(1)};

  // ---- Motion ----
  // Multiples of the world's gravity (the physics world's, or 9.81 m/s² down without one).
  float gravity = 0;
  // Share of its speed a particle loses per second (air resistance), 0…1 and beyond.
  float drag = 0;
  // A sideways drift of this many m/s, swinging with each particle's own phase: paper
  // fluttering down.
  float sway = 0;

  // ---- Emission ----
  // Particles per second while a cycle runs.
  float rate = 0;
  std::vector<ParticleBurst> bursts;

  // ---- Where they appear ----
  EmitterShape shape = EmitterShape::Cone;
  // The direction of Point, Cone and Box emission, in the emitter's space.
  glm::vec3 axis{0, 1, 0};
  // Half the opening of Point, Cone and Box emission round the axis.
  float angle = 25;
  float radius = 0;
  glm::vec3 boxSize{1};

  // ---- Over each particle's life ----
  LifeCurve sizeOverLife;
  LifeGradient colorOverLife;

  // ---- Look ----
  ParticleShape look = ParticleShape::Soft;
  ParticleFacing facing = ParticleFacing::Camera;
  ParticleBlend blend = ParticleBlend::Alpha;
  // Velocity facing: the quad is `size` + `stretch` × speed long.
  float stretch = 0;
  // Width over height of the quad.
  float aspect = 1;
  // Turns per second of a tumble about the quad's long axis (its width swings through zero
  // and back), each particle with its own phase: confetti catching the light.
  float flutter = 0;
  // Ring look: the outline's thickness as a share of the radius.
  float ringWidth = 0.15f;

  // The latest time after Play at which one cycle's particles can still live (a looping
  // effect: one cycle's worth), for effects whose owner waits for them to end.
  float LongestRun() const;
};

}  // namespace hoopcraft::platform
