#pragma once

#include "platform/tween/offset_tween.h"
#include "platform/tween/shake_path.h"

namespace hoopcraft::platform {

// A shake of an object's local position along a ShakePath.
class ShakeTween final : public OffsetTween {
 public:
  ShakeTween(std::shared_ptr<OffsetLayer> positionLayer, ShakePath path, double duration)
      : OffsetTween(std::move(positionLayer), duration), _path(std::move(path)) {}

 protected:
  glm::vec3 OffsetAt(float blend) const override { return _path.Evaluate(blend); }

 private:
  ShakePath _path;
};

}  // namespace hoopcraft::platform
