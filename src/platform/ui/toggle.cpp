/*
 * Keeps the on/off state: a tap runs Click, then SetIsOn, then SetIsOnWithoutNotify, so the state
 * and its checkmark are already up to date when the listeners hear of a change.
 */
#include "platform/ui/toggle.h"

#include "platform/scene/game_object.h"

namespace hoopcraft::platform {

void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  ShowCheckmark();
}

bool Toggle::Click() {
  if (!IsInteractable() || !IsReachable()) return false;
  SetIsOn(!_isOn);
  return true;
}

void Toggle::ShowCheckmark() {
  if (checkmarkPath.empty() || !IsActive()) return;
  if (GameObject* checkmark = Owner().FindChild(checkmarkPath)) checkmark->SetActive(_isOn);
}

}  // namespace hoopcraft::platform
