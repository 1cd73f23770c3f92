/*
 * Computes a sphere collider's world centre, radius and bounding box from the current transform at
 * each call, caching nothing.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"

namespace hoopcraft::platform {

void SphereCollider::SetRadius(float radius) {
  _radius = radius;
  Changed();
}

glm::vec3 SphereCollider::WorldCenter() const {
  return GetTransform().TransformPoint(Center());
}

float SphereCollider::WorldRadius() const {
  // Mirrored axes count by size: scale (1, -3, 2) with radius 0.5 gives 1.5.
  const glm::vec3 scale = glm::abs(GetTransform().LossyScale());
  return _radius * std::max({scale.x, scale.y, scale.z});
}

Bounds SphereCollider::WorldBounds() const {
  const glm::vec3 center = WorldCenter();
  const glm::vec3 reach(WorldRadius());
  return {center - reach, center + reach};
}

}  // namespace hoopcraft::platform
