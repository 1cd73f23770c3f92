#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/subscription.h"
#include "platform/shared/variable.h"

namespace hoopcraft::platform {
class ParticleSystem;
}

namespace hoopcraft {

// A bomb on the court. Whatever enters its trigger volume (in play, a ball) sets it off: it
// announces the explosion (`onBombExploded`, with the bomb), hides its "Model", takes the object
// that entered out of play, fails the level ("GameOver") and plays its "Explode" effect (the
// first particle system in that child or under it); the model comes back half a second after
// the effect has played out. The bomb stays live all the while.
//
// Only a ball thrown in the play under way can fail it. One still bouncing from before (after
// the level was won or lost, or from the level before a restart or the next level) sets the
// bomb off all the same, but leaves the game state alone: a won level stays won, and a fresh
// attempt is not lost to a throw of the last one.
class Bomb : public platform::ComponentOf<Bomb> {
 public:
  using ObjectChannel = platform::EventChannel<platform::GameObject*>;

  // The model shows again this long after the explosion's effect has played.
  static constexpr float kModelBackAfterEffect = 0.5f;
  // How long the explosion plays, for a bomb with no "Explode" effect to time it by.
  float explosionSeconds = 1.5f;

  platform::Variable<std::string>* gameState = nullptr;
  // Optional.
  ObjectChannel* onBombExploded = nullptr;
  // The throws, to tell the balls of the play under way from those left over. Optional:
  // without it, whatever enters during play fails the level.
  ObjectChannel* onShoot = nullptr;

  void OnLoad() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnTriggerEnter(platform::GameObject& other) override;

  void HandleOnShoot(platform::GameObject* ball);
  void HandleGameStateChanged(const std::string& state);
  void Explode(platform::GameObject& other);

 private:
  float ExplosionSeconds() const;
  bool InPlay(const platform::GameObject& ball) const;
  platform::ParticleSystem* ExplodeEffect() const;

  // The object of the "Explode" effect, held by handle: it may go before the bomb does.
  platform::ObjectRef _explodeEffect;
  platform::GameObject* _model = nullptr;
  platform::Subscription _modelBackSubscriber;
  // Thrown since the level (re)started.
  std::vector<platform::ObjectRef> _thrownInThisPlay;
};

}  // namespace hoopcraft
