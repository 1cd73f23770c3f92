#include "shooting/shooter_v3.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/constants/data_keys.h"
#include "core/constants/game_state.h"
#include "core/saturating_counter.h"
#include "platform/app/engine.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer.h"
#include "platform/physics/cloth_net.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "platform/storage/persistent_store.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_input.h"
#include "shooting/movement_helpers.h"
#include "shooting/tap_aim.h"
#include "shooting/throwable.h"

namespace hoopcraft {

using Constants::GameState;

namespace {

constexpr int kPoolSize = 5;
// The newest thrown objects the nets collide with.
constexpr int kBallCountToInteractWithNet = 2;
// Seconds after "GameOver" at which the object placed last is switched off.
constexpr double kPutAwayAfterGameOver = 1.2;
// The top fifth of the screen belongs to the buttons: a tap there throws nothing.
constexpr float kButtonRowsFrom = 0.8f;
// Used when no physics world is installed (tests of the aim alone).
constexpr float kStandardGravity = -9.81f;

glm::vec3 Normalise(const glm::vec3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0 ? v / length : glm::vec3(0);
}

bool IsSweepingState(const std::string& state) {
  return state == GameState::GameStarted || state == GameState::Init;
}

}  // namespace

// ---- Life ----------------------------------------------------------------------------------

void ShooterV3::OnActivate() {
  if (shootFromPositions.empty()) {
    throw std::logic_error("ShooterV3 on '" + Owner().Path() + "' has no shooting positions");
  }
  FindMainCamera();
  // The throwable is restored before the pool is made, so that the first object of the run is
  // already the one the player chose.
  RestoreShootingObject();
  BuildPool();
  HandleGameStateChanged(gameState->Value());
  TurnCameraTowardsTarget();
  UntilDeactivated(
      onScoredTheShot->Observe([this](platform::GameObject*) { _isLastShootScored = true; }));
  UntilDeactivated(
      onMissedTheShot->Observe([this](platform::GameObject*) { _isLastShootScored = false; }));
  UntilDeactivated(
      gameState->Observe([this](const std::string& state) { HandleGameStateChanged(state); }));
}

void ShooterV3::OnDeactivate() {
  _powerDisposable.Dispose();
  _spawnTimer.Dispose();
  _gameOverTimer.Dispose();
  CancelPositionChange();
  _isObjectSpawned = false;
  _spawnedRigidbody = nullptr;
  if (_shootingObjectPool) _shootingObjectPool->DestroyAllItems();
  _shootingObjectPool.reset();
}

ShooterV3* ShooterV3::Active(const platform::Engine& engine) {
  for (const auto& root : engine.Roots()) {
    if (auto* shooter = root->GetComponentInChildren<ShooterV3>()) return shooter;
  }
  return nullptr;
}

void ShooterV3::FindMainCamera() {
  _mainCamera = nullptr;
  _cameraTransform = nullptr;
  for (platform::GameObject* tagged : GetEngine().FindWithTag(platform::Camera::kMainTag)) {
    if (auto* camera = tagged->GetComponent<platform::Camera>()) {
      _mainCamera = camera;
      _cameraTransform = &tagged->GetTransform();
      return;
    }
  }
  throw std::logic_error("ShooterV3 on '" + Owner().Path() + "' finds no main camera");
}

void ShooterV3::RestoreShootingObject() {
  // Content without throwables keeps the court's own ball.
  if (rewardObjectsList == nullptr || rewardObjectsList->Count() == 0) return;
  const int32_t count = rewardObjectsList->Count();
  auto* store = GetEngine().Service<platform::PersistentStore>();
  const int32_t saved =
      store != nullptr ? store->LoadInt(Constants::DataKeys::CurrentRewardObjectIndex, 0) : 0;
  int32_t index = saved;
  if (index < 0 || index >= count) {
    // A save from other content: throw what exists rather than nothing, and keep the save.
    index = std::clamp(saved, 0, count - 1);
    GetEngine().Log().Warning(
        "the saved throwable {} is not among the {} of this content; throwing number {}", saved,
        count, index);
  }
  // The first throwable is the basketball, which each court dresses in its own colours and has
  // already put in play: only an unlocked one replaces it.
  if (index == 0 && shootingObject->Value()) return;
  shootingObject->SetValue(rewardObjectsList->Get(index));
}

void ShooterV3::BuildPool() {
  platform::GameObject* original = shootingObject->Value().Get();
  if (original == nullptr) {
    throw std::logic_error("ShooterV3 on '" + Owner().Path() +
                           "': `shootingObject` holds no object to throw");
  }
  if (const std::string problem = Helpers::Throwable::Problem(*original); !problem.empty()) {
    throw std::logic_error("ShooterV3 on '" + Owner().Path() + "': the object to throw '" +
                           original->Path() + "' " + problem);
  }
  _shootingObjectPool.emplace(*original, kPoolSize);
  _poolTemplate = original->Ref();
}

void ShooterV3::RefreshPool() {
  // A throwable taken on the level-complete panel is thrown from the next level on. The old
  // copies go at the end of the frame, those in flight with them.
  if (shootingObject->Value() == _poolTemplate || !shootingObject->Value()) return;
  PutAwayWaitingObject();
  if (_shootingObjectPool) {
    for (const platform::ObjectRef& ref : _shootingObjectPool->Pool()) {
      if (platform::GameObject* copy = ref.Get()) GetEngine().Destroy(*copy);
    }
  }
  BuildPool();
}

// ---- Game state and the power loop -----------------------------------------------------------

void ShooterV3::HandleGameStateChanged(const std::string& state) {
  auto sweep = std::make_shared<Helpers::PowerSweep>();
  _sweep = sweep;
  if (state == GameState::Init) {
    // A level starts afresh: no move or placing left over from the last one may take the
    // player away from the first position.
    CancelPositionChange();
    _spawnTimer.Dispose();
    PutAwayEveryObject();
    // Each level's sweep rises from the bottom of the meter, wherever the last one stopped.
    power->SetValue(0);
    _shootingPositionIndex = 0;
    CalculateCameraPosition();
    MoveCameraAtOnce();
    RefreshPool();
    SpawnBall();
  }
  if (state == GameState::GameOver) {
    _gameOverTimer = GetEngine().Timers().After(kPutAwayAfterGameOver, [this] {
      if (platform::GameObject* object = _spawnedObject.Get()) object->SetActive(false);
    });
  }
  _powerDisposable.Dispose();
  _powerDisposable = GetEngine().Timers().EveryFrame(
      [this, sweep](float deltaTime) { PowerLoopFrame(*sweep, deltaTime); });
}

bool ShooterV3::IsSweeping() const {
  return _powerDisposable.IsActive() && IsSweepingState(gameState->Value()) &&
         GetEngine().Time().TimeScale() > 0;
}

void ShooterV3::PowerLoopFrame(Helpers::PowerSweep& sweep, float deltaTime) {
  if (!IsSweepingState(gameState->Value())) {
    _powerDisposable.Dispose();
    return;
  }
  const bool ready = _isObjectSpawned && !_isCameraMoving;
  if (lookAtTarget) TurnCameraTowardsTarget();
  // While time stands still (an advert over the court) a tap is meant for what covers it.
  const bool timeRuns = GetEngine().Time().TimeScale() > 0;
  const Press press = ready && timeRuns ? PressThisFrame() : Press::None;
  // A press meant for the buttons holds the sweep for its frame.
  if (press == Press::ForTheButtons) return;
  if (press == Press::Throw) {
    Shoot(power->Value());
    _spawnTimer = GetEngine().Timers().After(waitBeforeSpawningNextObject->Value(), [this] {
      _spawnTimer.Dispose();
      SpawnBall();
    });
  }
  if (!ready) return;
  power->SetValue(sweep.Advance(power->Value(), SweepSensitivity(), deltaTime));
}

ShooterV3::Press ShooterV3::PressThisFrame() const {
  const auto* pointer = GetEngine().Service<platform::Pointer>();
  if (pointer != nullptr && pointer->WentDown()) {
    const glm::vec3 viewport =
        _mainCamera->ScreenToViewportPoint(glm::vec3(pointer->Position(), 0));
    if (viewport.y >= kButtonRowsFrom) return Press::ForTheButtons;
    // Nor is a press for a control or a panel over the court (the splash as it fades).
    const auto* ui = GetEngine().Service<platform::UiInput>();
    if (ui != nullptr && ui->PressTakenThisFrame()) return Press::ForTheButtons;
    return Press::Throw;
  }
  return PressedTheSwitch() ? Press::Throw : Press::None;
}

bool ShooterV3::PressedTheSwitch() const {
  if (isOneSwitch == nullptr || !isOneSwitch->Value()) return false;
  const auto* keyboard = GetEngine().Service<platform::Keyboard>();
  if (keyboard == nullptr || !keyboard->WentDown(platform::Key::Space)) return false;
  const auto* focus = GetEngine().Service<platform::UiFocus>();
  return focus == nullptr || !focus->TookThisFrame(platform::Key::Space);
}

float ShooterV3::SweepSensitivity() const {
  const float sensitivity = shootingSensitivity->Value();
  return isSlowSweep != nullptr && isSlowSweep->Value() ? sensitivity * slowSweepFactor
                                                        : sensitivity;
}

std::string ShooterV3::WhyNoTap() const {
  if (!_isObjectSpawned) return "no ball is waiting";
  if (_isCameraMoving) return "the camera is moving to the next position; taps count once it stops";
  if (!IsSweepingState(gameState->Value()) || !_powerDisposable.IsActive()) {
    return "the game is \"" + gameState->Value() +
           "\": taps throw only in \"Init\" and \"GameStarted\"";
  }
  if (!IsSweeping()) return "time stands still (an advert is on screen): taps wait for it";
  return "";
}

// ---- Positions and the camera --------------------------------------------------------------

const glm::vec3& ShooterV3::ShootingPosition() const {
  return shootFromPositions.at(static_cast<size_t>(_shootingPositionIndex));
}

glm::vec3 ShooterV3::TargetPoint() const {
  return shootTargetTransform->Position();
}

void ShooterV3::CalculateCameraPosition() {
  const glm::vec3& position = ShootingPosition();
  const glm::vec3 target = TargetPoint();
  const glm::vec3 away =
      Normalise(glm::vec3(position.x, 0, position.z) - glm::vec3(target.x, 0, target.z));
  const glm::vec3 offset = cameraOffsetPosition->Value();
  _camerasTargetPosition = position + glm::vec3(0, offset.y, 0) + away * offset.z;
}

void ShooterV3::MoveCameraAtOnce() {
  if (_cameraTransform != nullptr) _cameraTransform->SetPosition(_camerasTargetPosition);
}

void ShooterV3::TurnCameraTowardsTarget() {
  if (_cameraTransform != nullptr) {
    _cameraTransform->LookAt(TargetPoint() + lookAtTargetOffset->Value());
  }
}

void ShooterV3::CalculateNextPositionIndex() {
  const int32_t throws = allShootCountInCurrentLevel->Value();
  const int count = static_cast<int>(shootFromPositions.size());
  if (doNotSwitchPositionUntilBasketHappened && !_isLastShootScored) return;
  if (shootFromRandomPosition && (throws > 0 || startFromRandomPosition)) {
    _shootingPositionIndex = GetEngine().Rng().RangeInclusive(0, count - 1);
  } else if (throws >= 1) {
    _shootingPositionIndex = _shootingPositionIndex + 1 >= count ? 0 : _shootingPositionIndex + 1;
  }
}

void ShooterV3::StartPositionChange() {
  _isCameraMoving = true;
  _positionTimer = GetEngine().Timers().After(waitBeforeMovingToTheNextPosition->Value(), [this] {
    _positionTimer.Dispose();
    ChangePosition();
  });
}

void ShooterV3::ChangePosition() {
  CalculateNextPositionIndex();
  CalculateCameraPosition();
  const std::string& state = gameState->Value();
  auto* tweens = GetEngine().Service<platform::TweenService>();
  if (state == GameState::GameComplete || state == GameState::GameOver) {
    _isCameraMoving = false;
    return;
  }
  if (tweens == nullptr || _mainCamera == nullptr) {
    MoveCameraAtOnce();
    _isCameraMoving = false;
    return;
  }
  _cameraMove.Kill();
  _cameraMove =
      tweens->Move(_mainCamera->Owner(), _camerasTargetPosition, cameraAnimationDuration->Value())
          .OnComplete([this] { _isCameraMoving = false; });
}

void ShooterV3::CancelPositionChange() {
  _positionTimer.Dispose();
  _cameraMove.Kill();
  _isCameraMoving = false;
}

// ---- Objects ---------------------------------------------------------------------------------

void ShooterV3::SpawnBall() {
  if (!_shootingObjectPool) return;
  // An object still waiting (a level that ended before its throw) must not hang on beside the
  // new one.
  PutAwayWaitingObject();
  platform::GameObject& object = _shootingObjectPool->GetFromPool(false);
  _spawnedObject = object.Ref();
  _spawnedRigidbody = object.GetComponent<platform::RigidBody>();
  object.GetTransform().SetPosition(ShootingPosition());
  _spawnedRigidbody->SetKinematic(true);
  object.SetActive(true);
  _isObjectSpawned = true;
  if (shooterPosition != nullptr) shooterPosition->SetValue(ShootingPosition());
  if (hoopPosition != nullptr) hoopPosition->SetValue(TargetPoint());
}

void ShooterV3::PutAwayEveryObject() {
  PutAwayWaitingObject();
  const platform::GameObject* original = _poolTemplate.Get();
  if (!_shootingObjectPool || original == nullptr) return;
  // Each copy waits turned as a fresh one would, not as its last flight left it.
  const glm::quat rest = original->GetTransform().Rotation();
  for (const platform::ObjectRef& ref : _shootingObjectPool->Pool()) {
    platform::GameObject* copy = ref.Get();
    if (copy == nullptr) continue;
    if (copy->ActiveSelf()) copy->SetActive(false);
    copy->GetTransform().SetRotation(rest);
  }
}

void ShooterV3::PutAwayWaitingObject() {
  if (!_isObjectSpawned) return;
  _isObjectSpawned = false;
  if (platform::GameObject* object = _spawnedObject.Get()) object->SetActive(false);
}

// ---- The throw -------------------------------------------------------------------------------

glm::vec3 ShooterV3::GetCalculatedTargetPosition(float powerValue) const {
  return Helpers::TapAim::AimPoint(ShootingPosition(), TargetPoint(), powerValue,
                                   shootingRange->Value());
}

float ShooterV3::ArcHeight(const glm::vec3& target) const {
  return Helpers::TapAim::ArcHeight(ShootingPosition(), target, heightOffset->Value(),
                                    heightOffsetDistance->Value());
}

float ShooterV3::Gravity() const {
  const auto* world = GetEngine().Service<platform::PhysicsWorld>();
  return world != nullptr ? world->Gravity().y : kStandardGravity;
}

void ShooterV3::Shoot(float powerValue) {
  platform::GameObject* object = _spawnedObject.Get();
  if (!_isObjectSpawned || object == nullptr || _spawnedRigidbody == nullptr) return;
  const glm::vec3 target = GetCalculatedTargetPosition(powerValue);
  const Helpers::MovementHelpers::LaunchData launch = Helpers::MovementHelpers::CalculateLaunchData(
      ShootingPosition(), target, ArcHeight(target), true, Gravity());
  gameState->SetValue(GameState::GameStarted);
  _spawnedRigidbody->SetKinematic(false);
  _spawnedRigidbody->SetVelocity(launch.initialVelocity);
  const float spin = GetEngine().Rng().Range(3.0f, 6.0f);
  _spawnedRigidbody->AddRelativeTorque({-spin, 0, 0});
  Helpers::SaturatingCounter::Add(*allShootCountInCurrentLevel);
  GiveNetsTheNewestBalls();
  onShoot->Raise(object);
  _isObjectSpawned = false;
  if (animateCameraOnPositionChange) {
    StartPositionChange();
  } else {
    MoveCameraAtOnce();
  }
}

void ShooterV3::GiveNetsTheNewestBalls() {
  const int count = ballColliderList->Count();
  const int k = std::min(count, kBallCountToInteractWithNet);
  std::vector<platform::SphereCollider*> newestFirst;
  newestFirst.reserve(static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) newestFirst.push_back(ballColliderList->Get(count - 1 - i));
  for (platform::ClothNet* net : netsList->Items()) net->SetSphereColliders(newestFirst);
}

}  // namespace hoopcraft
