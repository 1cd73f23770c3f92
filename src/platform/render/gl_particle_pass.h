#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/render/gl_program.h"
#include "platform/render/particle_batch.h"

namespace hoopcraft::platform {

struct CameraView;

// Draws a frame's particle batches: one instanced call per batch, each particle a quad built
// in the vertex shader (facing the camera, along its motion or flat in the emitter's plane) and
// shaped in the fragment shader (soft glow, dot, rectangle, streak, ring). Depth-tested against
// the scene, without writing depth. Needs the renderer's context current.
class GlParticlePass {
 public:
  GlParticlePass();
  ~GlParticlePass();
  GlParticlePass(const GlParticlePass&) = delete;
  GlParticlePass& operator=(const GlParticlePass&) = delete;

  // Leaves blending on with the renderer's usual see-through function. Returns the draw calls.
  // `outputScale`: what the colours are multiplied by as they are written (the bloom's scene
  // holds them scaled down).
  int Draw(const ParticleLayer& layer, const glm::mat4& viewProjection, const glm::mat4& view,
           const glm::vec3& cameraPosition, float outputScale);

 private:
  void UseInstancesFrom(size_t firstInstance);

  std::unique_ptr<GlProgram> _program;
  unsigned _vao = 0;
  unsigned _cornerBuffer = 0;
  unsigned _instanceBuffer = 0;
  size_t _instanceCapacity = 0;
};

}  // namespace hoopcraft::platform
