/*
 * Describes a box by its least and greatest corners; faces count as inside, so boxes that merely
 * touch intersect.
 */
#pragma once

#include <glm/glm.hpp>

namespace hoopcraft::platform {

// A world-space axis-aligned box.
struct Bounds {
  // The default is a single point at the origin, not an empty box.
  glm::vec3 min{0};
  glm::vec3 max{0};

  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  glm::vec3 Extents() const { return (max - min) * 0.5f; }
  bool Contains(const glm::vec3& point) const {
    return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
  }
  bool Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(min, other.max)) &&
           glm::all(glm::lessThanEqual(other.min, max));
  }
};

}  // namespace hoopcraft::platform
