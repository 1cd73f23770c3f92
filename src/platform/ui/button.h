#pragma once

#include <optional>

#include "platform/input/keyboard.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace hoopcraft::platform {

// A push button: a tap (pressed and released over it) raises onClick. On the panel on top
// (see UiFocus), keys press it too: Space or Enter when it is the panel's main button and no
// control has the focus, Escape when it is the panel's way back, its shortcut key always.
class Button : public ComponentOf<Button, Selectable> {
 public:
  UiEvent<> onClick;
  // The panel's main button.
  bool isDefault = false;
  // The panel's way back: what Escape (a phone's back key) presses.
  bool isCancel = false;
  std::optional<Key> shortcutKey;

  // What a tap on the button does, for automation and tests: raises onClick and returns true
  // when the button is interactable and reachable (see Selectable), else does nothing.
  bool Click();
  bool Submit() override { return Click(); }
  bool HasSubmit() const override { return true; }

 protected:
  void OnTap() override { Click(); }
};

}  // namespace hoopcraft::platform
