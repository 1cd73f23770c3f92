/*
 * Turns each game-state change into a record that pairs the new value with the one it replaced.
 * The earlier value is kept here because the observer is handed only the new one.
 */
#include "core/game_state_recorder.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace hoopcraft {

GameStateRecorder::GameStateRecorder(platform::Recorder& recorder,
                                     platform::Variable<std::string>& gameState)
    : _recorder(recorder), _previous(gameState.Value()) {
  _gameStateObserver =
      gameState.Observe([this](const std::string& state) { HandleOnGameStateChanged(state); });
}

void GameStateRecorder::HandleOnGameStateChanged(const std::string& state) {
  // std::exchange hands over the old state while storing the new one, ready to be "previous" in
  // the next record.
  _recorder.Record("state", {{"value", state}, {"previous", std::exchange(_previous, state)}});
}

}  // namespace hoopcraft
