#pragma once

#include "platform/tween/tween_node.h"

namespace hoopcraft::platform {

// A tween of one value: each position on the timeline shows the value at the eased blend
// (0 at the start value, 1 at the end; back and elastic eases go past both).
class PropertyTween : public TweenNode {
 public:
  explicit PropertyTween(double duration) { SetDuration(duration); }

 protected:
  virtual void Show(float blend) = 0;

  void Render(int64_t loop, double local) final {
    Show(Evaluate(GetEase(), static_cast<float>(LoopProgress(loop, local))));
  }
};

}  // namespace hoopcraft::platform
