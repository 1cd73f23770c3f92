#pragma once

#include <glm/glm.hpp>

namespace hoopcraft::platform {

// An axis-aligned rectangle: the corner with the smallest coordinates, and the size. In canvas
// space (y up) that corner is the lower left; on screen (y down) it is the upper left.
struct Rect {
  glm::vec2 min{0};
  glm::vec2 size{0};

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  float Width() const { return size.x; }
  float Height() const { return size.y; }
  // Edges included, so that a press on the border of two buttons reaches one of them.
  bool Contains(glm::vec2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
           point.y <= min.y + size.y;
  }
  bool operator==(const Rect& other) const = default;
};

}  // namespace hoopcraft::platform
