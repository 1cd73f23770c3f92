#pragma once

#include <glm/vec3.hpp>

namespace hoopcraft::Helpers {

// The geometry of a tap-mode throw (the tap shooter's, and the content checks' before any
// shooter exists): where a power aims, and how high the arc rises.
class TapAim {
 public:
  TapAim() = delete;

  // The aim point of `power` for a throw from `from` at the target point `target`: the target
  // at 50, and up to `shootingRange` to either side, across the throw in the horizontal plane,
  // at 0 and 100. The sideways direction is not renormalised: a throw from above or below the
  // target swings less far.
  static glm::vec3 AimPoint(const glm::vec3& from, const glm::vec3& target, float power,
                            float shootingRange);
  // Metres from the arc's apex down to `aim`: `heightOffset` for every `heightOffsetDistance`
  // of horizontal distance from `from`.
  static float ArcHeight(const glm::vec3& from, const glm::vec3& aim, float heightOffset,
                         float heightOffsetDistance);
};

}  // namespace hoopcraft::Helpers
