#include "ui/main_menu.h"

#include "core/constants/game_state.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {

void MainMenu::OnActivate() {
  HandleGameStateChanged(gameState->Value());
  HandleOnCurrentLevelChanged(currentLevel->Value());
  UntilDeactivated(
      gameState->Observe([this](const std::string& state) { HandleGameStateChanged(state); }));
  UntilDeactivated(
      currentLevel->Observe([this](int32_t level) { HandleOnCurrentLevelChanged(level); }));
}

void MainMenu::HandleGameStateChanged(const std::string& state) {
  tapToPlay->SetActive(state == Constants::GameState::Init);
}

void MainMenu::HandleOnCurrentLevelChanged(int32_t level) {
  levelNumber->text = "Level " + std::to_string(level);
}

}  // namespace hoopcraft
