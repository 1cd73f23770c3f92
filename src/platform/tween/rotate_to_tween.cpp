/*
 * Keeps a start angle and a signed turn per axis, both fixed in Capture(), and blends between them
 * in Show(). World space is reached by multiplying by the parent's rotation on reading and by its
 * inverse on writing.
 */
#include "platform/tween/rotate_to_tween.h"

#include <cmath>

namespace hoopcraft::platform {
namespace {
// Angles read back from a quaternion carry rounding noise; within this of a half turn the turn
// counts as a half turn.
constexpr float kHalfTurnTolerance = 0.01f;
}  // namespace

RotateToTween::RotateToTween(std::shared_ptr<OffsetLayer> rotationLayer,
                             const glm::vec3& endDegrees, double duration, TweenSpace space)
    : TransformTween(std::move(rotationLayer), duration), _end(endDegrees), _space(space) {}

float RotateToTween::ShortestTurn(float from, float to) {
  const float written = to - from;
  float turn = std::fmod(written, 360.0f);
  // From 350° to 10° the written difference is -340°, which becomes 20° here.
  if (turn > 180) turn -= 360;
  if (turn < -180) turn += 360;
  if (std::abs(std::abs(turn) - 180) < kHalfTurnTolerance) turn = written < 0 ? -180.0f : 180.0f;
  return turn;
}

void RotateToTween::Capture() {
  glm::quat rotation = Layer().BaseRotation();
  const Transform* parent = ParentTransform();
  if (_space == TweenSpace::World && parent) rotation = parent->Rotation() * rotation;
  _start = EulerDegreesFromQuat(rotation);
  for (int axis = 0; axis < 3; ++axis) _turn[axis] = ShortestTurn(_start[axis], _end[axis]);
}

void RotateToTween::Show(float blend) {
  glm::quat rotation = QuatFromEulerDegrees(_start + _turn * blend);
  // The parent is looked up again at each step, so a world-space turn holds its course while the
  // parent itself rotates.
  const Transform* parent = ParentTransform();
  if (_space == TweenSpace::World && parent) rotation = glm::inverse(parent->Rotation()) * rotation;
  Layer().SetBase(rotation);
}

}  // namespace hoopcraft::platform
