#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/subscription.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"
#include "shooting/object_pool.h"

namespace hoopcraft::platform {
class BoxCollider;
class ClothNet;
class Engine;
class RigidBody;
class SphereCollider;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// The swipe mode of play. It places a ball at a shooting position, tells the power bar the
// strength the coming swipe needs (`requiredShootingPercentage`), turns the strength of the
// finished swipe into an aim point near the hoop, launches the ball on the arc that reaches it
// and announces the throw; the ball judges the result. Then it places the next ball at a new
// position, after a delay.
//
// The whole skill model is the aim point: a swipe of exactly the required strength aims at the
// target point, each point of strength error moves the aim point `shootingRange` /
// `stayInRangePercentage` metres along the line of the throw (short for a weak swipe, long for
// a strong one), and the sideways strength moves it across.
class Shooter : public platform::ComponentOf<Shooter> {
 public:
  using ObjectChannel = platform::EventChannel<platform::GameObject*>;

  // Development builds only: every throw aims exactly at the target point with its offset.
  bool forceToBasket = false;
  // Distance from the aim point at which the required strength is 100 percent.
  float shootersMaxDistanceFromTargetPosition = 7.5f;
  // How many of the newest balls the nets collide with.
  int32_t ballCountToInteractWithNet = 3;
  // Seconds before the next ball is placed.
  float waitBeforeNextShoot = 0;
  // True: the next ball is scheduled when the result arrives (one second later after a basket,
  // for the camera shake); false: it is scheduled at the throw.
  bool waitCameraShake = true;
  // Aim error, in metres, per `stayInRangePercentage` points of strength error; also the
  // sideways scale.
  float shootingRange = 0.4f;
  float stayInRangePercentage = 25;
  // Where the ball is placed; replaced by each random pick.
  glm::vec3 shootingPosition{0};
  // The hoop's target point (world).
  glm::vec3 targetPosition{0};
  // Pick a new position inside `shootingAreas` for each ball after the first.
  bool shootFromRandomPositions = true;
  // x: the least arc height; y: the arc height at 100 percent required strength (metres above
  // the aim point).
  glm::vec2 shootingHeightOffset{0.5f, 1.2f};
  // The top faces of these boxes' world bounds are the places the player shoots from; area 0 is
  // picked four times as often as each other one.
  std::vector<platform::BoxCollider*> shootingAreas;
  // Moves the aim point beyond the target point, away from the shooter.
  float targetPositionOffset = 0;

  platform::Variable<platform::ObjectRef>* shootingObject = nullptr;
  platform::Variable<float>* requiredShootingPercentage = nullptr;
  platform::Variable<std::string>* gameState = nullptr;
  platform::Variable<glm::vec3>* shooterPosition = nullptr;
  platform::Variable<glm::vec3>* hoopPosition = nullptr;
  platform::ValueList<platform::ClothNet*>* netsList = nullptr;
  platform::ValueList<platform::SphereCollider*>* ballColliderList = nullptr;
  ObjectChannel* onShoot = nullptr;
  platform::EventChannel<glm::vec2>* onGestureEnd = nullptr;
  // Optional.
  ObjectChannel* onBallCreated = nullptr;
  ObjectChannel* onScoredTheShot = nullptr;
  ObjectChannel* onMissedTheShot = nullptr;
  // The change channel of `gameState`.
  platform::EventChannel<std::string>* onGameStateChanged = nullptr;

  void OnLoad() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

  void CalculateTargetPositionWithOffset();
  void CalculateRequiredShootingPercentage();
  glm::vec3 GetShotPosition(const glm::vec2& shootingStrength);
  void SetShootingPosition();
  void SpawnBall();
  void Shoot(const glm::vec2& strength);
  void PrepareNextShoot(bool waitForCameraShake);

  void HandleOnGestureEnd(const glm::vec2& strength);
  void HandleOnGameStateChanged(const std::string& state);
  void HandleOnScoredTheShot(platform::GameObject* ball);
  void HandleOnMissedTheShot(platform::GameObject* ball);

  // For the automation console, the bot and tests.
  //
  // The shooter of the court in play: the first active one in the scene, or nullptr.
  static Shooter* Active(const platform::Engine& engine);
  // The ball placed last (waiting, or thrown since); nullptr before the first.
  platform::GameObject* LastPlacedBall() const { return _spawnedBallObject.Get(); }
  // A ball is placed and waits for a swipe.
  bool IsBallWaiting() const { return _isBallSpawned; }
  // The swipe strength that throws the waiting ball exactly at the target point: no sideways
  // part, and the required strength forward.
  glm::vec2 ExactStrength() const;
  bool IsNextBallPending() const { return _waitTimerSubscriber.IsActive(); }
  const glm::vec3& TargetPositionWithOffset() const { return _targetPositionWithOffset; }
  // The aim point of the last throw, before and after its sideways offset.
  const glm::vec3& TargetPositionWithVerticalOffset() const {
    return _targetPositionWithVerticalOffset;
  }
  const glm::vec3& TargetPositionWithVerticalAndHorizontalOffset() const {
    return _targetPositionWithVerticalAndHorizontalOffset;
  }
  const std::optional<Helpers::ObjectPool>& BallPool() const { return _ballPool; }
  // The arc of the coming throw: metres from the apex down to the aim point.
  float ArcHeight() const;

 private:
  void MakeBallPool();
  void PutAwayWaitingBall();
  // A level starts from the court's first shooting place, with no ball of an earlier level
  // still on the court, whatever was played before it.
  void ReturnToFirstPlace();
  void PutAwayEveryBall();
  void GiveNetsTheNewestBalls();
  bool InPlay() const;

  std::optional<Helpers::ObjectPool> _ballPool;
  // Copies of earlier pools still in flight; destroyed once they are back (switched off).
  std::vector<platform::ObjectRef> _retiredBalls;
  platform::RigidBody* _spawnedBall = nullptr;
  platform::ObjectRef _spawnedBallObject;
  platform::Subscription _waitTimerSubscriber;
  std::string _previousGameState;
  glm::vec3 _targetPositionWithVerticalOffset{0};
  glm::vec3 _targetPositionWithVerticalAndHorizontalOffset{0};
  glm::vec3 _targetPositionWithOffset{0};
  glm::vec3 _firstShootingPosition{0};
  float _cameraShakeDuration = 1;
  bool _isBallSpawned = false;
};

}  // namespace hoopcraft
