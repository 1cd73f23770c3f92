#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

// The main menu panel's display: the level being played, and the tap-to-play prompt, which is
// there only while a level waits for its first throw ("Init"). It redraws each time the panel
// opens, since observing the variables tells only of later changes.
class MainMenu : public platform::ComponentOf<MainMenu> {
 public:
  platform::TextLabel* levelNumber = nullptr;
  platform::GameObject* tapToPlay = nullptr;
  platform::Variable<int32_t>* currentLevel = nullptr;
  platform::Variable<std::string>* gameState = nullptr;

  void OnActivate() override;

  void HandleGameStateChanged(const std::string& state);
  void HandleOnCurrentLevelChanged(int32_t level);
};

}  // namespace hoopcraft
