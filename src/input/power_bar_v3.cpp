/*
 * Converts a power value into the anchored x of a marker. Activation looks the marker up and works
 * out the travel length before it subscribes, because the change handler uses both without
 * checking.
 */
#include "input/power_bar_v3.h"

#include <cmath>
#include <stdexcept>

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace hoopcraft {

void PowerBarV3::OnActivate() {
  if (Owner().ChildCount() == 0) {
    throw std::logic_error("PowerBarV3 on '" + Owner().Path() + "' has no marker (first child)");
  }
  _indicatorTransform = Owner().Child(0).GetComponent<platform::RectTransform>();
  if (_indicatorTransform == nullptr) {
    throw std::logic_error("PowerBarV3 on '" + Owner().Path() +
                           "': its marker (first child) has no RectTransform");
  }
  // With the defaults this is 192 units.
  _indicatorsXMovementLength = std::fabs(maxPosX - minPosX);
  UntilDeactivated(power->Observe([this](float value) { HandlePowerChanged(value); }));
}

void PowerBarV3::HandlePowerChanged(float value) {
  _indicatorTransform->anchoredPosition.x = MarkerX(value);
}

float PowerBarV3::MarkerX(float value) const {
  // A value of 25 with the defaults gives -96 + 0.25 × 192 = -48.
  return minPosX + value / 100 * _indicatorsXMovementLength;
}

}  // namespace hoopcraft
