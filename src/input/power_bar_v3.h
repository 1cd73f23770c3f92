#pragma once

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft::platform {
class RectTransform;
}

namespace hoopcraft {

// The tap mode's power meter: a horizontal meter whose marker, its first child, follows the
// tap shooter's sweeping `power` from `minPosX` (power 0) to `maxPosX` (power 100), keeping its
// height. Power beyond 0 … 100 puts the marker beyond the ends. It moves the marker only for
// changes of `power` after it becomes active, not for the value it finds.
class PowerBarV3 : public platform::ComponentOf<PowerBarV3> {
 public:
  // Anchored x of the marker at power 0 and at power 100, user-interface units.
  float minPosX = -96;
  float maxPosX = 96;
  platform::Variable<float>* power = nullptr;

  void OnActivate() override;

  void HandlePowerChanged(float value);
  // Where the marker stands at `value`, as an anchored x.
  float MarkerX(float value) const;

 private:
  float _indicatorsXMovementLength = 100;
  platform::RectTransform* _indicatorTransform = nullptr;
};

}  // namespace hoopcraft
