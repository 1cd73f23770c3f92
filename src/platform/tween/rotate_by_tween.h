#pragma once

#include "platform/tween/transform_tween.h"

namespace hoopcraft::platform {

// Turns an object by Euler degrees added to the orientation it has when the tween starts,
// about its own axes. A whole turn (360°) is a whole turn, not no turn at all.
class RotateByTween final : public TransformTween {
 public:
  RotateByTween(std::shared_ptr<OffsetLayer> rotationLayer, const glm::vec3& degrees,
                double duration);

 protected:
  void Capture() override;
  void Show(float blend) override;

 private:
  glm::quat _start{1, 0, 0, 0};
  glm::vec3 _degrees;
};

}  // namespace hoopcraft::platform
