#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class TextLabel;
}

// The game-over panel's title: each time the panel opens it names the level just lost
// ("LEVEL 7 FAILED"), counted across all courts.
class GameOverMenu : public platform::ComponentOf<GameOverMenu> {
 public:
  platform::TextLabel* levelText = nullptr;
  platform::Variable<int32_t>* currentLevel = nullptr;

  void OnActivate() override;
};

}  // namespace hoopcraft
