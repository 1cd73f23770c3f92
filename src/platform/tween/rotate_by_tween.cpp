/*
 * Scales the Euler angles by the blend before building the quaternion, so a 360° turn passes 180°
 * at half blend, on top of the captured orientation.
 */
#include "platform/tween/rotate_by_tween.h"

namespace hoopcraft::platform {

RotateByTween::RotateByTween(std::shared_ptr<OffsetLayer> rotationLayer, const glm::vec3& degrees,
                             double duration)
    : TransformTween(std::move(rotationLayer), duration), _degrees(degrees) {}

void RotateByTween::Capture() {
  _start = Layer().BaseRotation();
}

void RotateByTween::Show(float blend) {
  Layer().SetBase(_start * QuatFromEulerDegrees(_degrees * blend));
}

}  // namespace hoopcraft::platform
