#include "ui/play_mode_switch.h"

#include <stdexcept>

#include "core/constants/game_state.h"
#include "core/constants/play_mode.h"
#include "platform/app/engine.h"
#include "platform/scene/game_object.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {

using Constants::PlayMode;

void PlayModeSwitch::OnActivate() {
  auto* button = control->GetComponent<platform::Button>();
  if (button == nullptr) {
    throw std::logic_error("PlayModeSwitch on '" + Owner().Path() + "': its control has no Button");
  }
  const bool tap = playMode->Value() == PlayMode::Tap;
  swipeSide->color = tap ? unlitColour : litColour;
  tapSide->color = tap ? litColour : unlitColour;
  swipeLabel->color = tap ? unlitText : litText;
  tapLabel->color = tap ? litText : unlitText;
  HandleGameStateChanged(gameState->Value());
  UntilDeactivated(button->onClick.Observe([this] { HandleOnClick(); }));
  UntilDeactivated(
      gameState->Observe([this](const std::string& state) { HandleGameStateChanged(state); }));
}

void PlayModeSwitch::HandleGameStateChanged(const std::string& state) {
  // Mid-level the switch would throw the level's progress away.
  control->SetActive(state == Constants::GameState::Init);
}

void PlayModeSwitch::HandleOnClick() {
  const std::string next = playMode->Value() == PlayMode::Tap ? PlayMode::Swipe : PlayMode::Tap;
  if (auto* prefs = GetEngine().Service<platform::PreferenceStore>()) {
    prefs->SetInt(PlayMode::PreferenceKey, PlayMode::ToPreference(next));
  }
  playMode->SetValue(next);
  // The shooter, its HUD and its prompt belong to the mode: build the scene again, at the end
  // of this frame.
  GetEngine().ReloadActiveScene();
}

}  // namespace hoopcraft
