/*
 * Restarts the referenced obstacles through their own activation each time the observed game state
 * becomes Init.
 */
#include "scenes/level_obstacles.h"

#include "core/constants/game_state.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {

void LevelObstacles::OnActivate() {
  UntilDeactivated(
      gameState->Observe([this](const std::string& state) { HandleGameStateChanged(state); }));
}

void LevelObstacles::HandleGameStateChanged(const std::string& state) {
  platform::GameObject* object = obstacles.Get();
  // Obstacles already switched off stay off; restarting them would turn them on.
  if (state != Constants::GameState::Init || object == nullptr || !object->ActiveSelf()) return;
  object->SetActive(false);
  object->SetActive(true);
}

}  // namespace hoopcraft
