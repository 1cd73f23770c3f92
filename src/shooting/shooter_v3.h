#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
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
#include "platform/tween/tween.h"
#include "shooting/object_pool.h"
#include "shooting/power_sweep.h"

namespace hoopcraft::platform {
class Camera;
class ClothNet;
class Engine;
class RigidBody;
class SphereCollider;
class Transform;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// The one-touch mode of play. A power sweeps up and down between 0 and 100 on its own; a tap
// throws the waiting object with the power of that moment. Power 50 aims at the hoop's target
// point, lower and higher power aim to either side, up to `shootingRange` at the ends; the arc
// always reaches the hoop's depth, so a throw can only go wide. After each throw the shooter
// may move on to another of its shooting positions, and the camera follows it there; taps wait
// while it moves. Every throw writes "GameStarted": the first tap of a level starts it.
//
// It also restores the throwable the player chose (the saved "CurrentRewardObjectIndex" into
// `rewardObjectsList`) when it becomes active.
//
// A tap in the top fifth of the screen is left to the buttons there, and a press that the UI
// takes (a control, a panel over the court) throws nothing either.
//
// Its camera is the main camera of its court: the first object tagged "MainCamera" that is
// active in the hierarchy (the court's camera need not have come alive before the shooter).
//
// Services used: platform::Pointer (taps), platform::UiInput (optional), platform::Keyboard and
// platform::UiFocus (the one switch; optional), platform::TweenService
// (the camera's move; without it the camera is placed at once), platform::PersistentStore (the
// throwable; without it, entry 0), platform::PhysicsWorld (gravity; standard gravity without it).
class ShooterV3 : public platform::ComponentOf<ShooterV3> {
 public:
  using ObjectChannel = platform::EventChannel<platform::GameObject*>;

  // Pick the next shooting position at random instead of in order.
  bool shootFromRandomPosition = false;
  // Also pick at random while the level's throw counter is 0.
  bool startFromRandomPosition = false;
  // Stay at a position until a throw from it scores.
  bool doNotSwitchPositionUntilBasketHappened = true;
  // Speed factor of the sweep: 20 × sensitivity percent a second.
  platform::Constant<float>* shootingSensitivity = nullptr;
  // Optional. While on, the sweep runs at `slowSweepFactor` of its speed: an assist.
  platform::Variable<bool>* isSlowSweep = nullptr;
  float slowSweepFactor = 0.5f;
  // Optional. While on, Space throws as a tap does, unless the UI takes it (a panel's button).
  platform::Variable<bool>* isOneSwitch = nullptr;
  // Arc height (metres above the aim point) at the horizontal distance `heightOffsetDistance`;
  // the arc grows in proportion to the distance.
  platform::Constant<float>* heightOffset = nullptr;
  // Sideways aim offset, metres, at power 0 or 100.
  platform::Constant<float>* shootingRange = nullptr;
  // Seconds from a throw to placing the next object.
  platform::Constant<float>* waitBeforeSpawningNextObject = nullptr;
  // The hoop's target point.
  platform::Transform* shootTargetTransform = nullptr;
  // The shooting positions (world); at least one.
  std::vector<glm::vec3> shootFromPositions;
  // After a throw, choose the next position and move the camera there with an animation.
  bool animateCameraOnPositionChange = true;
  // Seconds from a throw to choosing the next position.
  platform::Constant<float>* waitBeforeMovingToTheNextPosition = nullptr;
  platform::Constant<float>* cameraAnimationDuration = nullptr;
  // y: the camera's height above the shooting position; z: its distance behind it, on the line
  // from the hoop through the shooter; x is not used.
  platform::Constant<glm::vec3>* cameraOffsetPosition = nullptr;
  // Turn the camera towards the target every frame.
  bool lookAtTarget = false;
  // Added to the target point when the camera is turned towards it.
  platform::Constant<glm::vec3>* lookAtTargetOffset = nullptr;
  platform::Variable<platform::ObjectRef>* shootingObject = nullptr;
  platform::Variable<std::string>* gameState = nullptr;
  // The sweeping power, percent.
  platform::Variable<float>* power = nullptr;
  // The throw counter this shooter adds to.
  platform::Variable<int32_t>* allShootCountInCurrentLevel = nullptr;
  // The throwables in unlock order.
  platform::ValueList<platform::ObjectRef>* rewardObjectsList = nullptr;
  platform::Constant<float>* heightOffsetDistance = nullptr;
  // The sphere colliders of the thrown objects in play, oldest first.
  platform::ValueList<platform::SphereCollider*>* ballColliderList = nullptr;
  platform::ValueList<platform::ClothNet*>* netsList = nullptr;
  ObjectChannel* onMissedTheShot = nullptr;
  ObjectChannel* onScoredTheShot = nullptr;
  // Raised with each thrown object.
  ObjectChannel* onShoot = nullptr;
  // Optional. Written as each object is placed, as the swipe shooter does, so that the
  // obstacles know where the player stands and where the hoop is.
  platform::Variable<glm::vec3>* shooterPosition = nullptr;
  platform::Variable<glm::vec3>* hoopPosition = nullptr;

  void OnActivate() override;
  void OnDeactivate() override;

  void HandleGameStateChanged(const std::string& state);
  void CalculateCameraPosition();
  void SpawnBall();
  void CalculateNextPositionIndex();
  glm::vec3 GetCalculatedTargetPosition(float power) const;
  void Shoot(float power);

  // For the automation console, the bot and tests.
  //
  // The tap shooter of the court in play: the first active one in the scene, or nullptr.
  static ShooterV3* Active(const platform::Engine& engine);
  // An object waits for a tap.
  bool IsObjectSpawned() const { return _isObjectSpawned; }
  // A position change is under way: taps are ignored.
  bool IsCameraMoving() const { return _isCameraMoving; }
  // The power sweeps: the game is in "Init" or "GameStarted", and time runs (no advert covers
  // the court; a tap then is meant for the advert).
  bool IsSweeping() const;
  // A tap below the top fifth of the screen would throw now.
  // The sensitivity the sweep runs at now, the assist included.
  float SweepSensitivity() const;
  bool TakesTaps() const { return _isObjectSpawned && !_isCameraMoving && IsSweeping(); }
  // Why a tap would throw nothing now (empty when it would throw).
  std::string WhyNoTap() const;
  // The latest sweep (its direction), for working out when it passes a power.
  const Helpers::PowerSweep& Sweep() const { return *_sweep; }
  // The object placed last (waiting, or thrown since); nullptr before the first.
  platform::GameObject* LastPlacedObject() const { return _spawnedObject.Get(); }
  int ShootingPositionIndex() const { return _shootingPositionIndex; }
  const glm::vec3& ShootingPosition() const;
  const glm::vec3& CamerasTargetPosition() const { return _camerasTargetPosition; }
  glm::vec3 TargetPoint() const;
  // The arc of a throw at `target`: metres from the apex down to the aim point.
  float ArcHeight(const glm::vec3& target) const;
  const std::optional<Helpers::ObjectPool>& Pool() const { return _shootingObjectPool; }

 private:
  enum class Press { None, Throw, ForTheButtons };

  void FindMainCamera();
  // What the pointer or the switch asks of the shooter this frame.
  Press PressThisFrame() const;
  bool PressedTheSwitch() const;
  void RestoreShootingObject();
  void BuildPool();
  void RefreshPool();
  // A level starts with no object of an earlier one still on the court, whatever was played
  // before it.
  void PutAwayEveryObject();
  void PowerLoopFrame(Helpers::PowerSweep& sweep, float deltaTime);
  void StartPositionChange();
  void ChangePosition();
  void MoveCameraAtOnce();
  void TurnCameraTowardsTarget();
  void PutAwayWaitingObject();
  void CancelPositionChange();
  void GiveNetsTheNewestBalls();
  float Gravity() const;

  std::optional<Helpers::ObjectPool> _shootingObjectPool;
  platform::ObjectRef _poolTemplate;
  platform::ObjectRef _spawnedObject;
  platform::RigidBody* _spawnedRigidbody = nullptr;
  int _shootingPositionIndex = 0;
  bool _isLastShootScored = false;
  platform::Transform* _cameraTransform = nullptr;
  glm::vec3 _camerasTargetPosition{0};
  bool _isCameraMoving = false;
  bool _isObjectSpawned = false;
  platform::Subscription _powerDisposable;
  platform::Camera* _mainCamera = nullptr;

  // Each power loop owns its sweep; this is the latest loop's.
  std::shared_ptr<Helpers::PowerSweep> _sweep = std::make_shared<Helpers::PowerSweep>();
  platform::Subscription _spawnTimer;
  platform::Subscription _positionTimer;
  platform::Subscription _gameOverTimer;
  platform::Tween _cameraMove;
};

}  // namespace hoopcraft
