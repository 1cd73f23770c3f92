#pragma once

#include <glm/glm.hpp>

#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace hoopcraft::platform {

// The matrix that places a flat thing's x–y plane at a transform: as the transform has it, or
// turned to face the camera (keeping the transform's position and scale).
inline glm::mat4 FlatPlacement(const Transform& transform, const CameraView& camera,
                               bool faceCamera) {
  if (!faceCamera) return transform.LocalToWorld();
  const glm::vec3 scale = transform.LossyScale();
  glm::mat4 placement(1);
  placement[0] = glm::vec4(camera.right * scale.x, 0);
  placement[1] = glm::vec4(camera.up * scale.y, 0);
  placement[2] = glm::vec4(camera.forward * scale.z, 0);
  placement[3] = glm::vec4(transform.Position(), 1);
  return placement;
}

}  // namespace hoopcraft::platform
