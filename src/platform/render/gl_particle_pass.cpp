/*
 * Turns a layer of particle batches into instanced GL draws. The constructor compiles the program
 * and builds a vertex array that pairs one shared quad with per-particle data. Draw uploads the
 * instances of all batches back to back into one buffer, then walks the batches again, setting
 * blend function and uniforms and pointing the attributes at each batch's share. Both loops must
 * visit the batches in the same order, since a batch's place in the buffer is found only by adding
 * up the counts before it. Enabling blending, the depth test and depth writes is left to the
 * caller.
 */
#include "platform/render/gl_particle_pass.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl_api.h"

namespace hoopcraft::platform {
namespace {

// Facing (ParticleFacing): 0 camera, 1 along the velocity, 2 flat in the emitter's plane.
constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aVelocityRotation;
layout(location = 4) in vec4 aShape;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
uniform vec3 uPlaneX;
uniform vec3 uPlaneZ;
uniform int uFacing;
uniform float uStretch;
out vec2 vLocal;
out vec4 vColor;
void main() {
  vec3 center = aPositionSize.xyz;
  float size = aPositionSize.w;
  vec3 across;
  vec3 along;
  if (uFacing == 1) {
    vec3 velocity = aVelocityRotation.xyz;
    float speed = length(velocity);
    vec3 direction = speed > 1e-4 ? velocity / speed : uCameraUp;
    vec3 side = cross(direction, uCameraPosition - center);
    float sideLength = length(side);
    side = sideLength > 1e-5 ? side / sideLength : uCameraRight;
    across = side * size * aShape.x;
    along = direction * (size + speed * uStretch);
  } else {
    vec3 x = uFacing == 2 ? uPlaneX : uCameraRight;
    vec3 y = uFacing == 2 ? uPlaneZ : uCameraUp;
    float c = cos(aVelocityRotation.w);
    float s = sin(aVelocityRotation.w);
    across = (x * c + y * s) * size * aShape.x;
    along = (y * c - x * s) * size;
  }
  vLocal = aCorner * 2.0;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(center + across * aCorner.x + along * aCorner.y, 1.0);
}
)";

// Shapes (ParticleShape): 0 soft, 1 disc, 2 square, 3 streak, 4 ring; vLocal runs −1…1 across
// the quad. Edges are smoothed over about a pixel, whatever the particle's size on screen.
constexpr const char* kParticleFragment = R"(#version 330 core
precision highp float;
in vec2 vLocal;
in vec4 vColor;
uniform int uShape;
uniform float uRingWidth;
uniform float uOutputScale;
out vec4 outColor;
float Edge(float distance) {
  float pixel = max(fwidth(distance), 1e-4);
  return clamp(0.5 - distance / pixel, 0.0, 1.0);
}
void main() {
  float r = length(vLocal);
  float alpha;
  if (uShape == 0) {
    float fade = clamp(1.0 - r * r, 0.0, 1.0);
    alpha = fade * fade;
  } else if (uShape == 1) {
    alpha = Edge(r - 1.0);
  } else if (uShape == 2) {
    vec2 q = abs(vLocal);
    alpha = Edge(max(q.x, q.y) - 1.0);
  } else if (uShape == 3) {
    float side = 1.0 - abs(vLocal.x);
    float ends = 1.0 - vLocal.y * vLocal.y;
    alpha = clamp(side, 0.0, 1.0) * clamp(ends, 0.0, 1.0);
  } else {
    float half_width = uRingWidth * 0.5;
    alpha = Edge(abs(r - (1.0 - half_width)) - half_width);
  }
  float a = vColor.a * alpha;
  if (a <= 0.002) discard;
  outColor = vec4(vColor.rgb * uOutputScale, a);
}
)";

// Two floats per corner in triangle strip order: bottom left, bottom right, top left, top right.
// They run from −0.5 to 0.5 so that a size is the quad's full extent; the vertex shader doubles
// them into vLocal, which the fragment shader expects from −1 to 1.
constexpr GLfloat kCorners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};

}  // namespace

GlParticlePass::GlParticlePass() {
  _program = std::make_unique<GlProgram>("particle", kParticleVertex, kParticleFragment);
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_cornerBuffer);
  glGenBuffers(1, &_instanceBuffer);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _cornerBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  for (GLuint attribute = 1; attribute <= 4; ++attribute) {
    glEnableVertexAttribArray(attribute);
    // Divisor 1 moves these four attributes on once per instance, not per vertex; attribute 0
    // keeps the default of 0 and steps through the corners. Their pointers are set later, in
    // UseInstancesFrom.
    glVertexAttribDivisor(attribute, 1);
  }
  glBindVertexArray(0);
}

GlParticlePass::~GlParticlePass() {
  glDeleteBuffers(1, &_cornerBuffer);
  glDeleteBuffers(1, &_instanceBuffer);
  glDeleteVertexArrays(1, &_vao);
}

// Points attributes 1 to 4 at the instance numbered firstInstance, so that instance 0 of the next
// draw reads it. The offset goes into the pointers because neither GL 3.3 nor ES 3.0 has a draw
// call that takes a base instance. Both _vao and _instanceBuffer must be bound, as
// glVertexAttribPointer records the current array buffer in the current vertex array.
void GlParticlePass::UseInstancesFrom(size_t firstInstance) {
  const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  const size_t base = firstInstance * sizeof(ParticleInstance);
  auto attribute = [stride, base](GLuint index, size_t offset) {
    glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offset));
  };
  attribute(1, offsetof(ParticleInstance, positionSize));
  attribute(2, offsetof(ParticleInstance, color));
  attribute(3, offsetof(ParticleInstance, velocityRotation));
  attribute(4, offsetof(ParticleInstance, shape));
}

int GlParticlePass::Draw(const ParticleLayer& layer, const glm::mat4& viewProjection,
                         const glm::mat4& view, const glm::vec3& cameraPosition,
                         float outputScale) {
  const size_t total = layer.InstanceCount();
  // With nothing to draw, no GL state is touched.
  if (total == 0) return 0;
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  // Every batch's instances in one upload. The buffer is specified afresh each frame (so the
  // driver need not wait for last frame's draws) and only grows.
  if (total > _instanceCapacity) _instanceCapacity = total + total / 2;
  // Reserves the whole capacity rather than this frame's total: 100 instances on first use reserve
  // 150, and a later frame of 140 asks for the same size again.
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(_instanceCapacity * sizeof(ParticleInstance)), nullptr,
               GL_STREAM_DRAW);
  GLintptr offset = 0;
  for (size_t i = 0; i < layer.BatchCount(); ++i) {
    const auto& instances = layer.Batch(i).instances;
    const auto size = static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance));
    if (size > 0) glBufferSubData(GL_ARRAY_BUFFER, offset, size, instances.data());
    offset += size;
  }

  const GlProgram& program = *_program;
  glUseProgram(program.Id());
  // The camera's right and up in the world are the view's first two rows.
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glUniform3fv(program.Uniform("uCameraRight"), 1, glm::value_ptr(right));
  glUniform3fv(program.Uniform("uCameraUp"), 1, glm::value_ptr(up));
  glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(cameraPosition));
  glUniform1f(program.Uniform("uOutputScale"), outputScale);
  const int facing = program.Uniform("uFacing");
  const int stretch = program.Uniform("uStretch");
  const int shape = program.Uniform("uShape");
  const int ringWidth = program.Uniform("uRingWidth");
  const int planeX = program.Uniform("uPlaneX");
  const int planeZ = program.Uniform("uPlaneZ");

  int calls = 0;
  size_t first = 0;
  for (size_t i = 0; i < layer.BatchCount(); ++i) {
    const ParticleBatch& batch = layer.Batch(i);
    const size_t count = batch.instances.size();
    if (count == 0) continue;
    if (batch.blend == ParticleBlend::Additive) {
      // Adds colour times alpha to what is there and leaves the target's alpha alone.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // The shaders compare these with plain numbers, so the enumerator values of ParticleFacing and
    // ParticleShape must match the branches there.
    glUniform1i(facing, static_cast<int>(batch.facing));
    glUniform1i(shape, static_cast<int>(batch.shape));
    glUniform1f(stretch, batch.stretch);
    glUniform1f(ringWidth, batch.ringWidth);
    glUniform3fv(planeX, 1, glm::value_ptr(batch.planeX));
    glUniform3fv(planeZ, 1, glm::value_ptr(batch.planeZ));
    UseInstancesFrom(first);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    // Skipped batches hold no instances, so this sum stays in step with the byte offsets of the
    // upload: batches of 10, 0 and 5 start at instances 0, 10 and 10.
    first += count;
    ++calls;
  }
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
  return calls;
}

}  // namespace hoopcraft::platform
