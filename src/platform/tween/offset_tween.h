#pragma once

#include "platform/tween/transform_tween.h"

namespace hoopcraft::platform {

// A tween that adds a passing offset to a transform property (a punch, a shake): the offset
// starts and ends at zero and never moves the property's base.
//
// Killed half way, the object stays where the offset had put it; rewound, it goes back to rest.
class OffsetTween : public TransformTween {
 public:
  OffsetTween(std::shared_ptr<OffsetLayer> layer, double duration)
      : TransformTween(std::move(layer), duration) {}
  ~OffsetTween() override;

 protected:
  // The offset at blend `blend` (0 … 1).
  virtual glm::vec3 OffsetAt(float blend) const = 0;

  void Capture() override;
  void Show(float blend) override;
  void OnKill() override;

 private:
  uint64_t _offsetId = 0;
};

}  // namespace hoopcraft::platform
