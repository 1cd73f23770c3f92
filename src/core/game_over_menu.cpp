/*
 * Builds the title once per activation, so a level change while the panel stays open does not
 * show.
 */
#include "core/game_over_menu.h"

#include <string>

#include "platform/ui/text_label.h"

namespace hoopcraft {

void GameOverMenu::OnActivate() {
  levelText->text = "LEVEL " + std::to_string(currentLevel->Value()) + " FAILED";
}

}  // namespace hoopcraft
