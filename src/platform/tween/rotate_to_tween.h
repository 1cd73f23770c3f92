#pragma once

#include "platform/tween/transform_tween.h"

namespace hoopcraft::platform {

// Turns an object to Euler angles (degrees), in world or parent space, each axis the shortest
// way from where it stands when the tween starts. A half turn has no shortest way: it goes in
// the direction of the written difference (from 0° to 180° turns up, from 180° to 0° down),
// so a designer can choose the direction by how the angles are written.
class RotateToTween final : public TransformTween {
 public:
  RotateToTween(std::shared_ptr<OffsetLayer> rotationLayer, const glm::vec3& endDegrees,
                double duration, TweenSpace space);

  // The turn (−180 … 180) that takes angle `from` to `to` the shortest way, with the tie rule
  // above.
  static float ShortestTurn(float from, float to);

 protected:
  void Capture() override;
  void Show(float blend) override;

 private:
  glm::vec3 _start{0};
  glm::vec3 _turn{0};
  glm::vec3 _end;
  TweenSpace _space;
};

}  // namespace hoopcraft::platform
