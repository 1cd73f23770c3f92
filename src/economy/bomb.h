#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/subscription.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// A bomb on the court. Whatever enters its trigger volume (in play, a ball) sets it off: it
// announces the explosion (`onBombExploded`, with the bomb), hides its "Model", takes the object
// that entered out of play, fails the level ("GameOver") and shows its "Explode" effect; the
// model comes back a moment after the effect. The bomb stays live all the while.
//
// A bomb set off when no level is being played (a ball still bouncing after the level was won
// or lost) explodes all the same, but leaves the game state alone: a won level stays won.
class Bomb : public platform::ComponentOf<Bomb> {
 public:
  using ObjectChannel = platform::EventChannel<platform::GameObject*>;

  // The model shows again this long after the explosion's effect has played.
  static constexpr float kModelBackAfterEffect = 0.5f;

  platform::Variable<std::string>* gameState = nullptr;
  // Optional.
  ObjectChannel* onBombExploded = nullptr;

  void OnLoad() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnTriggerEnter(platform::GameObject& other) override;

  void Explode(platform::GameObject& other);
  bool IsModelShown() const;

 private:
  float ExplosionSeconds() const;

  platform::GameObject* _model = nullptr;
  platform::Subscription _modelBackSubscriber;
};

}  // namespace hoopcraft
