#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/shared/subscription.h"

namespace hoopcraft::platform {
class MeshRenderer;
class ParticleSystem;
class SphereCollider;
class Transform;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// A coin in the air over the court. The first thing to enter its trigger volume takes it: it
// disappears and its collider switches off, so that it can be taken only once, it bursts (the
// particle effect of its first child), and the object is removed once the burst has played out;
// a coin with nothing to burst is removed at once. It never counts itself: the ball that enters
// it raises onBallHitToTheCoin.
//
// Expects a MeshRenderer and a trigger SphereCollider on its own object.
class Coin : public platform::ComponentOf<Coin> {
 public:
  void OnStart() override;
  void OnTriggerEnter(platform::GameObject& other) override;

  bool IsTaken() const { return _taken; }

 private:
  void CacheParts();

  platform::Transform* _transform = nullptr;
  platform::ParticleSystem* _particleSystem = nullptr;
  platform::MeshRenderer* _renderer = nullptr;
  platform::SphereCollider* _sphereCollider = nullptr;
  platform::Subscription _removalSubscriber;
  bool _cached = false;
  bool _taken = false;
};

}  // namespace hoopcraft
