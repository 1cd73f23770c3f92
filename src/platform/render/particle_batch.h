#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace hoopcraft::platform {

// What one particle's quad shows.
enum class ParticleShape {
  Soft,    // a round glow fading to its edge: sparks, smoke, mist
  Disc,    // a round dot with a crisp edge
  Square,  // a rectangle: confetti, debris, chips
  Streak,  // a thin line soft at both ends: rain, speed lines
  Ring,    // a circle's outline: shock waves
};

// Which way a particle's quad faces.
enum class ParticleFacing {
  Camera,      // square to the camera, turned by the particle's rotation
  Velocity,    // lengthwise along the particle's motion, turned to the camera about it
  Horizontal,  // flat in the emitter's x–z plane (lying on the floor, or round a ring)
};

enum class ParticleBlend {
  Alpha,     // see-through, drawn far to near
  Additive,  // adds light: glows, in any order
};

// One particle as the GPU draws it: four vectors a particle.
struct ParticleInstance {
  glm::vec4 positionSize{0};      // world position; the quad's height
  glm::vec4 color{1};             // linear RGBA, may exceed 1
  glm::vec4 velocityRotation{0};  // world velocity (Velocity facing); rotation, radians
  glm::vec4 shape{1, 0, 0, 0};    // x: width over height (0 while a tumbling quad is edge-on)
};

// One emitter's particles for one frame: drawn in one instanced call, in the order given.
struct ParticleBatch {
  ParticleShape shape = ParticleShape::Soft;
  ParticleFacing facing = ParticleFacing::Camera;
  ParticleBlend blend = ParticleBlend::Alpha;
  // Velocity facing: extra length per m/s of speed.
  float stretch = 0;
  // Ring shape: the outline's thickness as a share of the radius.
  float ringWidth = 0.15f;
  // Horizontal facing: the emitter's x and z axes in the world, unit length.
  glm::vec3 planeX{1, 0, 0};
  glm::vec3 planeZ{0, 0, 1};
  std::vector<ParticleInstance> instances;
};

// The frame's particle batches, far to near. Batches are kept between frames so that their
// instance storage is reused rather than allocated again each frame.
class ParticleLayer {
 public:
  ParticleBatch& Add() {
    if (_count == _batches.size()) _batches.emplace_back();
    ParticleBatch& batch = _batches[_count++];
    batch.instances.clear();
    return batch;
  }
  void Clear() { _count = 0; }

  bool Empty() const { return _count == 0; }
  size_t BatchCount() const { return _count; }
  const ParticleBatch& Batch(size_t index) const { return _batches[index]; }
  size_t InstanceCount() const {
    size_t total = 0;
    for (size_t i = 0; i < _count; ++i) total += _batches[i].instances.size();
    return total;
  }

 private:
  std::vector<ParticleBatch> _batches;
  size_t _count = 0;
};

}  // namespace hoopcraft::platform
