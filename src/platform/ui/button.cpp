/*
 * Taps, key submits and direct calls share one gated path to onClick.
 */
#include "platform/ui/button.h"

namespace hoopcraft::platform {

bool Button::Click() {
  if (!IsInteractable() || !IsReachable()) return false;
  onClick.Raise();
  return true;
}

}  // namespace hoopcraft::platform
