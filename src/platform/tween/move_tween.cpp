#include "platform/tween/move_tween.h"

namespace hoopcraft::platform {

MoveTween::MoveTween(std::shared_ptr<OffsetLayer> positionLayer, const glm::vec3& end,
                     double duration, TweenSpace space)
    : TransformTween(std::move(positionLayer), duration), _end(end), _space(space) {}

void MoveTween::Capture() {
  _start = Layer().BaseVector();
  const Transform* parent = ParentTransform();
  if (_space == TweenSpace::World && parent) _start = parent->TransformPoint(_start);
}

void MoveTween::Show(float blend) {
  glm::vec3 position = _start + (_end - _start) * blend;
  // The parent may move while the tween runs: the point is placed in its space every frame.
  const Transform* parent = ParentTransform();
  if (_space == TweenSpace::World && parent) position = parent->InverseTransformPoint(position);
  Layer().SetBase(position);
}

}  // namespace hoopcraft::platform
