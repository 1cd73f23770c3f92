#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/scene/component.h"
#include "platform/shared/event_channel.h"

namespace hoopcraft {

// The on-boarding hint ("swipe up to shoot"). Hidden once loaded; it shows itself when a game
// starts (not when play resumes from "Paused") and hides as soon as the player gestures.
//
// It listens while its object is switched off, so it must be active when the scene loads: its
// listeners are made at first load, and it then switches itself off.
class OnBoard : public platform::ComponentOf<OnBoard> {
 public:
  // The indicators' onGesturing channel.
  platform::EventChannel<glm::vec2>* onGesturingEvent = nullptr;
  // The change channel of gameState.
  platform::EventChannel<std::string>* onGameStateChanged = nullptr;

  void OnLoad() override;

  void HandleOnGesturingEvent(const glm::vec2& strength);
  void HandleOnGameStateChanged(const std::string& state);

 private:
  std::string _previousGameState;
};

}  // namespace hoopcraft
