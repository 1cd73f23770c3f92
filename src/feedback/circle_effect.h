#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"

namespace hoopcraft::platform {
class ParticleSystem;
}

namespace hoopcraft {

// Plays the circle effect (the particle system of its child "Default", with those under it) on
// every raise of the ball's late scored channel: a ring spreading from the hoop on a basket. It
// listens from before its first frame until it is destroyed.
class CircleEffect : public platform::ComponentOf<CircleEffect> {
 public:
  platform::EventChannel<platform::GameObject*>* onLateScoredTheShoot = nullptr;

  // A missing "Default" child or particle system is a set-up error (std::logic_error).
  void OnStart() override;
  void OnDestroy() override;

  void HandleOnLateScoredTheShoot(platform::GameObject* ball);

 private:
  platform::ParticleSystem* _particleSystemDefault = nullptr;
};

}  // namespace hoopcraft
