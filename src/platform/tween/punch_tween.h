#pragma once

#include "platform/tween/offset_tween.h"
#include "platform/tween/punch_curve.h"

namespace hoopcraft::platform {

// A punch of a transform property: scale (by a vector) or rotation (by Euler degrees, in the
// object's own frame), following a PunchCurve.
class PunchTween final : public OffsetTween {
 public:
  PunchTween(std::shared_ptr<OffsetLayer> layer, const glm::vec3& punch, double duration,
             int vibrato, float elasticity)
      : OffsetTween(std::move(layer), duration), _punch(punch), _curve(vibrato, elasticity) {}

 protected:
  glm::vec3 OffsetAt(float blend) const override { return _punch * _curve.Evaluate(blend); }

 private:
  glm::vec3 _punch;
  PunchCurve _curve;
};

}  // namespace hoopcraft::platform
