#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace hoopcraft::platform {

class Random;

// The path of a shake: from rest through `vibrato` points in random directions and back to
// rest, in straight segments of equal time.
//
// The first direction is uniform over the sphere; each later one starts from the reverse of the
// one before and turns away from it by up to `randomness` degrees (0: straight back and forth
// along one line; 180: anywhere). With `fadeOut` the distance shrinks evenly towards rest, by
// 1/vibrato of the strength per point; without it every point is at full strength. A direction
// is scaled by `strength` axis by axis, so a zero axis never moves. The directions are drawn
// from `random` when the path is made.
class ShakePath {
 public:
  ShakePath(const glm::vec3& strength, int vibrato, float randomness, bool fadeOut, Random& random);

  // The offset at progress `t` (0 … 1; outside it, rest).
  glm::vec3 Evaluate(float t) const;
  // Point k: 0 and PointCount() - 1 are rest, the others the shake's turning points.
  const glm::vec3& Point(size_t k) const { return _points[k]; }
  size_t PointCount() const { return _points.size(); }

 private:
  std::vector<glm::vec3> _points;
};

}  // namespace hoopcraft::platform
