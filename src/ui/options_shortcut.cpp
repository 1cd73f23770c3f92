/*
 * Checks for Esc on each update and opens the options menu only from the main menu.
 */
#include "ui/options_shortcut.h"

#include "core/ui_manager.h"
#include "platform/app/engine.h"
#include "platform/input/pointer.h"

namespace hoopcraft {

void OptionsShortcut::OnUpdate() {
  const auto* pointer = GetEngine().Service<platform::Pointer>();
  if (!pointer || !pointer->EscapePressed()) return;
  if (uiManager->CurrentMenu() != Menus::MainMenu) return;
  // Being the current menu is not enough: its object, parents included, must be active too.
  const platform::GameObject* mainMenu = uiManager->GetMenuObject(Menus::MainMenu);
  if (mainMenu && mainMenu->ActiveInHierarchy()) uiManager->ShowOptionsMenu();
}

}  // namespace hoopcraft
