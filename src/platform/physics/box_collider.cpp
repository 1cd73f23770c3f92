/*
 * Resizes a box collider and measures it in world units.
 */
#include "platform/physics/box_collider.h"

#include "platform/scene/game_object.h"

namespace hoopcraft::platform {

void BoxCollider::SetSize(const glm::vec3& size) {
  _size = size;
  Changed();
}

glm::vec3 BoxCollider::WorldSize() const {
  // A mirroring scale is negative, so the sign is dropped.
  return glm::abs(_size * GetTransform().LossyScale());
}

Bounds BoxCollider::WorldBounds() const {
  const glm::mat4 toWorld = GetTransform().LocalToWorld();
  const glm::vec3 half = _size * 0.5f;
  // Starts inside out, so that the first corner sets both ends; starting from zero would stretch
  // every box to the origin.
  Bounds bounds{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
    const glm::vec3 world(toWorld * glm::vec4(Center() + sign * half, 1));
    bounds.min = glm::min(bounds.min, world);
    bounds.max = glm::max(bounds.max, world);
  }
  return bounds;
}

}  // namespace hoopcraft::platform
