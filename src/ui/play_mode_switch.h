#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class GameObject;
class Image;
class TextLabel;
}  // namespace platform

// The main menu's choice between the two ways to play: swiping, or tapping while the power
// sweeps. It shows while a level waits for its first throw ("Init"), with the mode in play lit.
// A tap on it switches to the other mode: the choice is saved in the preference store
// (Constants::PlayMode::PreferenceKey), written into `playMode`, and the game scene is built
// again for it, at the same level.
//
// Service used: platform::PreferenceStore (optional: without it the choice lasts for the run).
class PlayModeSwitch : public platform::ComponentOf<PlayModeSwitch> {
 public:
  platform::Variable<std::string>* playMode = nullptr;
  platform::Variable<std::string>* gameState = nullptr;
  // The switch, a Button: shown only in "Init".
  platform::GameObject* control = nullptr;
  // The two halves of the switch and their names; the half of the mode in play is lit.
  platform::Image* swipeSide = nullptr;
  platform::Image* tapSide = nullptr;
  platform::TextLabel* swipeLabel = nullptr;
  platform::TextLabel* tapLabel = nullptr;
  glm::vec4 litColour{1};
  glm::vec4 unlitColour{0};
  glm::vec4 litText{0, 0, 0, 1};
  glm::vec4 unlitText{1};

  void OnActivate() override;

  void HandleGameStateChanged(const std::string& state);
  void HandleOnClick();
};

}  // namespace hoopcraft
