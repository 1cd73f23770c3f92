/*
 * Ties the Button's click to the wired operation while the component is active, and throws on
 * activation if there is no Button.
 */
#include "core/menu_button.h"

#include <stdexcept>

#include "core/ui_manager.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"

namespace hoopcraft {

void MenuButton::OnActivate() {
  auto* button = Owner().GetComponent<platform::Button>();
  if (!button) throw std::logic_error("MenuButton on '" + Owner().Path() + "' has no Button");
  // Both members are read at the tap, not here, so they must be set by then.
  UntilDeactivated(button->onClick.Observe([this] { action(*uiManager); }));
}

}  // namespace hoopcraft
