/*
 * Turns a click on the object's own Button into a write to the shared game state. Nothing else
 * happens here: play starts through whatever observes that variable.
 */
#include "ui/tap_to_play.h"

#include <stdexcept>

#include "core/constants/game_state.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"

namespace hoopcraft {

void TapToPlay::OnActivate() {
  auto* button = Owner().GetComponent<platform::Button>();
  if (!button) throw std::logic_error("TapToPlay on '" + Owner().Path() + "' has no Button");
  UntilDeactivated(button->onClick.Observe([this] { HandleOnClick(); }));
}

void TapToPlay::HandleOnClick() {
  gameState->SetValue(Constants::GameState::GameStarted);
}

}  // namespace hoopcraft
