#pragma once

#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace hoopcraft::platform {

// An on/off switch: a tap flips it. A change raises onValueChanged with the new state. The
// optional `checkmarkPath` names a descendant (a path like "Background/Check") that is shown
// exactly while the toggle is on; a path, not a reference, so that copies find their own.
class Toggle : public ComponentOf<Toggle, Selectable> {
 public:
  explicit Toggle(bool isOn = true) : _isOn(isOn) {}

  UiEvent<bool> onValueChanged;
  std::string checkmarkPath;

  bool IsOn() const { return _isOn; }
  // Raises onValueChanged when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // What a tap does: flips the state when interactable and reachable; false otherwise.
  bool Click();
  bool Submit() override { return Click(); }
  bool HasSubmit() const override { return true; }

  void OnActivate() override { ShowCheckmark(); }

 protected:
  void OnTap() override { Click(); }

 private:
  void ShowCheckmark();
  bool _isOn;
};

}  // namespace hoopcraft::platform
