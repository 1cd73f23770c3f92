#pragma once

#include "platform/scene/component.h"

namespace hoopcraft {

namespace platform {
class GameObject;
}

// Scene wiring of a panel shown in place of another, outside the menu flow's five panels (the
// daily gift's): a tap on the Button on the same object hides `hide` and shows `show`. It hears
// the tap after whatever registered on the button before it became active.
class PanelSwap : public platform::ComponentOf<PanelSwap> {
 public:
  platform::GameObject* hide = nullptr;
  platform::GameObject* show = nullptr;

  void OnActivate() override;

  void Swap();
};

}  // namespace hoopcraft
