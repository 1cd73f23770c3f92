/*
 * Ties the owner object's active flag to two channels: a change to the started state can switch it
 * on, and a gesture switches it off. The last state seen is kept between reports, because the same
 * state means different things depending on what came before it.
 */
#include "input/on_board.h"

#include <stdexcept>

#include "core/constants/game_state.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {

using Constants::GameState;

void OnBoard::OnLoad() {
  if (!onGesturingEvent || !onGameStateChanged) {
    throw std::logic_error("OnBoard on '" + Owner().Path() +
                           "' needs its onGesturingEvent and onGameStateChanged channels");
  }
  UntilDestroyed(onGesturingEvent->Observe(
      [this](const glm::vec2& strength) { HandleOnGesturingEvent(strength); }));
  UntilDestroyed(onGameStateChanged->Observe(
      [this](const std::string& state) { HandleOnGameStateChanged(state); }));
  Owner().SetActive(false);
}

void OnBoard::HandleOnGesturingEvent(const glm::vec2& /*strength*/) {
  Owner().SetActive(false);
}

void OnBoard::HandleOnGameStateChanged(const std::string& state) {
  if (state == GameState::GameStarted && _previousGameState != GameState::Paused) {
    Owner().SetActive(true);
  }
  // Stored after the test, which needs the state before this one, and stored for every state, or a
  // later start could not be told from a resume.
  _previousGameState = state;
}

}  // namespace hoopcraft
