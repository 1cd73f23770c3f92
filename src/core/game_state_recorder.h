#pragma once

#include <string>

#include "platform/app/engine.h"
#include "platform/shared/subscription.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// Records every change of the game state (kind "state", fields "value" and "previous").
//
// It listens on the change channel rather than with history: it is the variable's first
// listener, so a state written by another listener in the middle of a change is still recorded
// after the change that caused it.
class GameStateRecorder : public platform::EngineService {
 public:
  GameStateRecorder(platform::Recorder& recorder, platform::Variable<std::string>& gameState);

 private:
  void HandleOnGameStateChanged(const std::string& state);

  platform::Recorder& _recorder;
  std::string _previous;
  platform::Subscription _gameStateObserver;
};

}  // namespace hoopcraft
