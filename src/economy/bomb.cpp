/*
 * Decides whether an explosion ends the game by remembering which balls were thrown in the current
 * play. HandleOnShoot fills that list, activation and the Init state empty it, and InPlay looks
 * the touching ball up in it. Explode handles the contact itself and leaves one timer running,
 * timed by the effect found in OnLoad, to bring the model back.
 */
#include "economy/bomb.h"

#include <algorithm>

#include "core/constants/game_state.h"
#include "economy/effect_length.h"
#include "platform/app/engine.h"
#include "platform/particles/particle_system.h"

namespace hoopcraft {

using Constants::GameState;

void Bomb::OnLoad() {
  platform::GameObject* explode = Owner().FindChild("Explode");
  auto* effect = explode != nullptr
                     ? explode->GetComponentInChildren<platform::ParticleSystem>(true)
                     : nullptr;
  // The handle is to the effect's own object, which may sit below "Explode"; ExplodeEffect
  // resolves it afresh on each use.
  _explodeEffect = effect != nullptr ? effect->Owner().Ref() : platform::ObjectRef();
  _model = Owner().FindChild("Model");
}

void Bomb::OnActivate() {
  // A bomb that went away mid-explosion (its level left, or restarted from the options) must
  // not come back as an invisible trap.
  if (_model != nullptr) _model->SetActive(true);
  _thrownInThisPlay.clear();
  if (onShoot != nullptr) onShoot->Register(this, &Bomb::HandleOnShoot);
  UntilDeactivated(
      gameState->Observe([this](const std::string& state) { HandleGameStateChanged(state); }));
}

void Bomb::OnDeactivate() {
  if (onShoot != nullptr) onShoot->Unregister(this, &Bomb::HandleOnShoot);
  // Dropping the wait leaves the model hidden if an explosion was still playing; OnActivate shows
  // it again.
  _modelBackSubscriber.Dispose();
}

void Bomb::HandleOnShoot(platform::GameObject* ball) {
  if (ball == nullptr) return;
  // Handles whose ball is gone are dropped at each throw, so the list doesn't grow with dead
  // entries during a long play.
  std::erase_if(_thrownInThisPlay, [](const platform::ObjectRef& ref) { return !ref; });
  _thrownInThisPlay.push_back(ball->Ref());
}

void Bomb::HandleGameStateChanged(const std::string& state) {
  // The level is loaded afresh, or restarted: nothing thrown so far belongs to the new play.
  if (state == GameState::Init) _thrownInThisPlay.clear();
}

bool Bomb::InPlay(const platform::GameObject& ball) const {
  if (gameState->Value() != GameState::GameStarted) return false;
  if (onShoot == nullptr) return true;
  const platform::ObjectRef ref = ball.Ref();
  return std::find(_thrownInThisPlay.begin(), _thrownInThisPlay.end(), ref) !=
         _thrownInThisPlay.end();
}

void Bomb::OnTriggerEnter(platform::GameObject& other) {
  Explode(other);
}

void Bomb::Explode(platform::GameObject& other) {
  // Asked before the explosion is announced, since a listener could change the game state or the
  // list that InPlay reads.
  const bool failsTheLevel = InPlay(other);
  if (onBombExploded != nullptr) onBombExploded->Raise(&Owner());
  if (_model != nullptr) _model->SetActive(false);
  other.SetActive(false);
  if (failsTheLevel) gameState->SetValue(GameState::GameOver);
  if (platform::ParticleSystem* effect = ExplodeEffect()) effect->Play();
  // A later explosion replaces the wait: the model comes back after the last one.
  _modelBackSubscriber =
      GetEngine().Timers().After(ExplosionSeconds() + kModelBackAfterEffect, [this] {
        _modelBackSubscriber.Dispose();
        if (_model != nullptr) _model->SetActive(true);
      });
}

// With no effect, the default 1.5 seconds plus kModelBackAfterEffect brings the model back after 2
// seconds.
float Bomb::ExplosionSeconds() const {
  const platform::ParticleSystem* effect = ExplodeEffect();
  return effect != nullptr ? EffectLength(*effect) : explosionSeconds;
}

platform::ParticleSystem* Bomb::ExplodeEffect() const {
  platform::GameObject* object = _explodeEffect.Get();
  return object != nullptr ? object->GetComponent<platform::ParticleSystem>() : nullptr;
}

}  // namespace hoopcraft
