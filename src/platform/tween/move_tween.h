#pragma once

#include "platform/tween/transform_tween.h"

namespace hoopcraft::platform {

// Moves an object's position to a point, in world or parent space.
class MoveTween final : public TransformTween {
 public:
  MoveTween(std::shared_ptr<OffsetLayer> positionLayer, const glm::vec3& end, double duration,
            TweenSpace space);

 protected:
  void Capture() override;
  void Show(float blend) override;

 private:
  glm::vec3 _start{0};
  glm::vec3 _end;
  TweenSpace _space;
};

}  // namespace hoopcraft::platform
