/*
 * Both functions work on their arguments alone and keep no state.
 */
#include "shooting/tap_aim.h"

#include <cmath>

namespace hoopcraft::Helpers {

glm::vec3 TapAim::AimPoint(const glm::vec3& from, const glm::vec3& target, float power,
                           float shootingRange) {
  const glm::vec3 back = from - target;
  const float length = std::sqrt(back.x * back.x + back.y * back.y + back.z * back.z);
  // A throw from the target point itself has no direction; the zero vector then makes the aim the
  // target, where dividing would give NaN.
  const glm::vec3 line = length > 0 ? back / length : glm::vec3(0);
  const glm::vec3 across(-line.z, 0, line.x);
  // With a range of 2, a power of 75 moves a level throw's aim by 1.
  return target + across * ((power - 50) / 50 * shootingRange);
}

float TapAim::ArcHeight(const glm::vec3& from, const glm::vec3& aim, float heightOffset,
                        float heightOffsetDistance) {
  const float distance = std::hypot(aim.x - from.x, aim.z - from.z);
  return distance / heightOffsetDistance * heightOffset;
}

}  // namespace hoopcraft::Helpers
