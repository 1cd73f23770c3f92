#include "economy/bomb.h"

#include "core/constants/game_state.h"
#include "platform/app/engine.h"

namespace hoopcraft {

using Constants::GameState;

void Bomb::OnLoad() {
  _model = Owner().FindChild("Model");
}

void Bomb::OnActivate() {
  // A bomb that went away mid-explosion (its level left, or restarted from the options) must
  // not come back as an invisible trap.
  if (_model != nullptr) _model->SetActive(true);
}

void Bomb::OnDeactivate() {
  _modelBackSubscriber.Dispose();
}

void Bomb::OnTriggerEnter(platform::GameObject& other) {
  Explode(other);
}

void Bomb::Explode(platform::GameObject& other) {
  if (onBombExploded != nullptr) onBombExploded->Raise(&Owner());
  if (_model != nullptr) _model->SetActive(false);
  other.SetActive(false);
  if (gameState->Value() == GameState::GameStarted) gameState->SetValue(GameState::GameOver);
  // A later explosion replaces the wait: the model comes back after the last one.
  _modelBackSubscriber =
      GetEngine().Timers().After(ExplosionSeconds() + kModelBackAfterEffect, [this] {
        _modelBackSubscriber.Dispose();
        if (_model != nullptr) _model->SetActive(true);
      });
}

float Bomb::ExplosionSeconds() const {
  return 0;
}

bool Bomb::IsModelShown() const {
  return _model != nullptr && _model->ActiveSelf();
}

}  // namespace hoopcraft
