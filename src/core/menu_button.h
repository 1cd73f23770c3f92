#pragma once

#include <functional>
#include <utility>

#include "platform/scene/component.h"

namespace hoopcraft {

class UiManager;

// A button of the menu flow: a tap on the Button on the same object runs `action` on
// `uiManager`, the way the scene wires each menu button to one of the manager's operations.
class MenuButton : public platform::ComponentOf<MenuButton> {
 public:
  using Action = std::function<void(UiManager&)>;

  MenuButton() = default;
  MenuButton(UiManager* manager, Action onTap) : uiManager(manager), action(std::move(onTap)) {}

  UiManager* uiManager = nullptr;
  Action action;

  void OnActivate() override;
};

}  // namespace hoopcraft
