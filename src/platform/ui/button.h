#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace hoopcraft::platform {

// A push button: a tap (pressed and released over it) raises onClick.
class Button : public ComponentOf<Button, Selectable> {
 public:
  UiEvent<> onClick;

  // What a tap on the button does, for automation and tests: raises onClick and returns true
  // when the button is interactable and reachable (see Selectable), else does nothing.
  bool Click();

 protected:
  void OnTap() override { Click(); }
};

}  // namespace hoopcraft::platform
