#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/physics/bounds.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"

namespace hoopcraft::platform {
class RigidBody;
class TrailRenderer;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// The judge of a throw, on every throwable object. It raises exactly one result per throw: a
// basket once the object has entered both score volumes ("ScoreCheck/Top" and
// "ScoreCheck/Bottom", in either order), a miss when it touches "Ground" before that, and a miss
// when the throw can no longer score with its result still open: it has come to rest (caught
// on the rim), it has left `courtBounds`, or its lifetime has ended, so that play always goes
// on at once. It also raises a hit channel for every surface it strikes, spins while it waits,
// and switches itself off `ballLifeTime` seconds after its throw, which hands it back to the
// shooter's pool.
//
// Expects a RigidBody and a SphereCollider on its object and, optionally, a child "Model" with
// a TrailRenderer, which is cleared each time the ball is handed out again.
class Ball : public platform::ComponentOf<Ball> {
 public:
  using ObjectChannel = platform::EventChannel<platform::GameObject*>;

  ObjectChannel* onShoot = nullptr;
  // The three result channels may be left empty; they are then not raised.
  ObjectChannel* onScoredTheShot = nullptr;
  ObjectChannel* onLateScoredTheShot = nullptr;
  ObjectChannel* onMissedTheShot = nullptr;
  ObjectChannel* onBallHitToTheGround = nullptr;
  ObjectChannel* onBallHitToTheBackboard = nullptr;
  ObjectChannel* onBallHitToTheRim = nullptr;
  ObjectChannel* onBallHitToTheCoin = nullptr;
  ObjectChannel* onBallHitToTheXBlocker = nullptr;
  ObjectChannel* onBallHitToTheBomb = nullptr;
  // Seconds from the throw until the object switches itself off.
  platform::Constant<float>* ballLifeTime = nullptr;
  // Idle spin: degrees per frame about the object's own x, y and z axes (not scaled by time).
  platform::Constant<glm::vec3>* rotationSpeed = nullptr;
  // Where a thrown object can still score (world); empty: anywhere.
  std::optional<platform::Bounds> courtBounds;
  // A thrown object slower than this (m/s) for `restSeconds` of game time has come to rest.
  float restSpeed = 0.1f;
  float restSeconds = 0.25f;

  void OnLoad() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnTriggerEnter(platform::GameObject& other) override;
  void OnCollisionEnter(platform::GameObject& other) override;

  void HandleOnShoot(platform::GameObject* thrown);
  void CalculateShootingResult(platform::GameObject& touched);

  // The throw's state, for tests and the automation console.
  bool IsScored() const { return _isScored > 0; }
  bool IsResultOpen() const { return _checkForCollision > 0; }
  bool IsThrown() const { return _thrown; }

 private:
  void ResetFlags();
  void WatchTheOpenThrow(float deltaTime);
  void MissTheOpenThrow();
  void HandleLifeTimeEnd();
  void RaiseHit(const platform::GameObject& hit);
  void Raise(ObjectChannel* channel);

  int32_t _isScored = -1;
  int32_t _checkForCollision = 1;
  int32_t _isCollideWithTop = -1;
  int32_t _isCollideWithBottom = -1;
  bool _thrown = false;
  // Game time the thrown object has spent at rest, so far.
  float _stillFor = 0;
  platform::RigidBody* _body = nullptr;
  platform::TrailRenderer* _trail = nullptr;
  platform::Transform* _rigidbodyTransform = nullptr;
  platform::Subscription _idleRotationSubscriber;
};

}  // namespace hoopcraft
