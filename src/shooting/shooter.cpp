#include "shooting/shooter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/constants/game_state.h"
#include "platform/app/build_flags.h"
#include "platform/app/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cloth_net.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "shooting/movement_helpers.h"
#include "shooting/throwable.h"

namespace hoopcraft {

using Constants::GameState;

namespace {

constexpr int kPoolSize = 5;
// Used when no physics world is installed (tests of the aim alone).
constexpr float kStandardGravity = -9.81f;

// The unit vector, or zero for a zero vector: a shooter straight above its target throws
// straight up rather than into not-a-number.
glm::vec3 Normalise(const glm::vec3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0 ? v / length : glm::vec3(0);
}

glm::vec2 Normalise(const glm::vec2& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  return length > 0 ? v / length : glm::vec2(0);
}

glm::vec3 Horizontal(const glm::vec3& v) {
  return {v.x, 0, v.z};
}

}  // namespace

// ---- Life ----------------------------------------------------------------------------------

void Shooter::OnLoad() {
  _firstShootingPosition = shootingPosition;
}

void Shooter::OnActivate() {
  ReturnToFirstPlace();
  onGameStateChanged->Register(this, &Shooter::HandleOnGameStateChanged);
  onGestureEnd->Register(this, &Shooter::HandleOnGestureEnd);
  onScoredTheShot->Register(this, &Shooter::HandleOnScoredTheShot);
  onMissedTheShot->Register(this, &Shooter::HandleOnMissedTheShot);
}

void Shooter::OnDeactivate() {
  onGameStateChanged->Unregister(this, &Shooter::HandleOnGameStateChanged);
  onGestureEnd->Unregister(this, &Shooter::HandleOnGestureEnd);
  onScoredTheShot->Unregister(this, &Shooter::HandleOnScoredTheShot);
  onMissedTheShot->Unregister(this, &Shooter::HandleOnMissedTheShot);
  // A shooter switched off (its court left) can no longer throw the ball it placed.
  PutAwayWaitingBall();
}

void Shooter::OnDestroy() {
  _waitTimerSubscriber.Dispose();
}

Shooter* Shooter::Active(const platform::Engine& engine) {
  for (const auto& root : engine.Roots()) {
    if (auto* shooter = root->GetComponentInChildren<Shooter>()) return shooter;
  }
  return nullptr;
}

glm::vec2 Shooter::ExactStrength() const {
  return {0, requiredShootingPercentage->Value()};
}

// ---- Aim -----------------------------------------------------------------------------------

void Shooter::CalculateTargetPositionWithOffset() {
  const glm::vec3 towardsTarget = Normalise(Horizontal(targetPosition - shootingPosition));
  hoopPosition->SetValue(targetPosition);
  _targetPositionWithOffset = targetPosition + towardsTarget * targetPositionOffset;
}

void Shooter::CalculateRequiredShootingPercentage() {
  const float distance = std::sqrt(glm::dot(shootingPosition - _targetPositionWithOffset,
                                            shootingPosition - _targetPositionWithOffset));
  // Through 0, so that the power bar hears the value even when it equals the last one.
  requiredShootingPercentage->SetValue(0);
  requiredShootingPercentage->SetValue(distance / shootersMaxDistanceFromTargetPosition * 100);
}

glm::vec3 Shooter::GetShotPosition(const glm::vec2& shootingStrength) {
  if (platform::kDevelopmentBuild && forceToBasket) return _targetPositionWithOffset;
  const float required = requiredShootingPercentage->Value();
  const glm::vec3 backToShooter =
      Normalise(Horizontal(shootingPosition - _targetPositionWithOffset));
  const float along =
      shootingRange - shootingRange * (shootingStrength.y - (required - stayInRangePercentage)) /
                          stayInRangePercentage;
  const glm::vec3 p1 = _targetPositionWithOffset + backToShooter * along;
  _targetPositionWithVerticalOffset = p1;
  const glm::vec2 line = Normalise(glm::vec2(p1.x - shootingPosition.x, p1.z - shootingPosition.z));
  const float sideways = shootingStrength.x / 100 * shootingRange;
  const glm::vec3 p2(p1.x + sideways * line.y, p1.y, p1.z - sideways * line.x);
  _targetPositionWithVerticalAndHorizontalOffset = p2;
  return p2;
}

float Shooter::ArcHeight() const {
  return std::max(shootingHeightOffset.x,
                  shootingHeightOffset.y * requiredShootingPercentage->Value() / 100);
}

// ---- Balls ---------------------------------------------------------------------------------

void Shooter::SetShootingPosition() {
  if (!shootingAreas.empty() && shootFromRandomPositions) {
    platform::Random& random = GetEngine().Rng();
    const int count = static_cast<int>(shootingAreas.size());
    int k = random.RangeInclusive(0, count + 2);
    if (k >= count) k = 0;
    const platform::Bounds bounds = shootingAreas[static_cast<size_t>(k)]->WorldBounds();
    const float x = random.Range(bounds.min.x, bounds.max.x);
    const float z = random.Range(bounds.min.z, bounds.max.z);
    shootingPosition = {x, bounds.max.y, z};
  }
  shooterPosition->SetValue(shootingPosition);
}

void Shooter::MakeBallPool() {
  platform::GameObject* original = shootingObject->Value().Get();
  if (original == nullptr) {
    throw std::logic_error("Shooter on '" + Owner().Path() +
                           "': `shootingObject` holds no object to throw");
  }
  if (const std::string problem = Helpers::Throwable::Problem(*original); !problem.empty()) {
    throw std::logic_error("Shooter on '" + Owner().Path() + "': the object to throw '" +
                           original->Path() + "' " + problem);
  }
  // A new level may throw another object. The old pool's copies that are back are no longer
  // needed; those still in flight go when they come back, so that levels do not pile up balls.
  std::vector<platform::ObjectRef> stillOut;
  std::vector<platform::ObjectRef> old = std::move(_retiredBalls);
  if (_ballPool) old.insert(old.end(), _ballPool->Pool().begin(), _ballPool->Pool().end());
  for (const platform::ObjectRef& ref : old) {
    platform::GameObject* copy = ref.Get();
    if (copy == nullptr) continue;
    if (copy->ActiveInHierarchy()) {
      stillOut.push_back(ref);
    } else {
      GetEngine().Destroy(*copy);
    }
  }
  _retiredBalls = std::move(stillOut);
  _ballPool.emplace(*original, kPoolSize);
}

void Shooter::SpawnBall() {
  if (!_ballPool) throw std::logic_error("Shooter on '" + Owner().Path() + "' has no ball pool");
  CalculateTargetPositionWithOffset();
  // A ball that cannot be made leaves none waiting: a swipe must find nothing to throw.
  PutAwayWaitingBall();
  _spawnedBall = nullptr;
  platform::GameObject& ball = _ballPool->GetFromPool(false);
  auto* body = ball.GetComponent<platform::RigidBody>();
  if (body == nullptr) {
    throw std::logic_error("Shooter on '" + Owner().Path() + "': the thrown object '" +
                           ball.Name() + "' has no rigid body");
  }
  _isBallSpawned = true;
  _spawnedBall = body;
  _spawnedBallObject = ball.Ref();
  ball.GetTransform().SetPosition(shootingPosition);
  _spawnedBall->SetKinematic(true);
  ball.SetActive(true);
  if (onBallCreated != nullptr) onBallCreated->Raise(&ball);
  CalculateRequiredShootingPercentage();
}

void Shooter::ReturnToFirstPlace() {
  shootingPosition = _firstShootingPosition;
  shooterPosition->SetValue(shootingPosition);
}

void Shooter::PutAwayEveryBall() {
  PutAwayWaitingBall();
  std::vector<platform::ObjectRef> copies = _retiredBalls;
  if (_ballPool) copies.insert(copies.end(), _ballPool->Pool().begin(), _ballPool->Pool().end());
  for (const platform::ObjectRef& ref : copies) {
    if (platform::GameObject* copy = ref.Get(); copy != nullptr && copy->ActiveSelf()) {
      copy->SetActive(false);
    }
  }
}

void Shooter::PutAwayWaitingBall() {
  if (!_isBallSpawned) return;
  _isBallSpawned = false;
  if (platform::GameObject* ball = _spawnedBallObject.Get()) ball->SetActive(false);
}

void Shooter::GiveNetsTheNewestBalls() {
  const int count = ballColliderList->Count();
  const int k = std::clamp(ballCountToInteractWithNet, 0, count);
  std::vector<platform::SphereCollider*> newestFirst;
  newestFirst.reserve(static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) newestFirst.push_back(ballColliderList->Get(count - 1 - i));
  for (platform::ClothNet* net : netsList->Items()) net->SetSphereColliders(newestFirst);
}

// ---- The throw -----------------------------------------------------------------------------

void Shooter::Shoot(const glm::vec2& strength) {
  if (!_isBallSpawned || gameState->Value() != GameState::GameStarted) return;
  platform::GameObject* ball = _spawnedBallObject.Get();
  if (ball == nullptr) return;
  _isBallSpawned = false;
  GiveNetsTheNewestBalls();
  const float height = ArcHeight();
  const glm::vec3 aim = GetShotPosition(strength);
  const auto* world = GetEngine().Service<platform::PhysicsWorld>();
  const float gravity = world != nullptr ? world->Gravity().y : kStandardGravity;
  const Helpers::MovementHelpers::LaunchData launch =
      Helpers::MovementHelpers::CalculateLaunchData(shootingPosition, aim, height, true, gravity);
  _spawnedBall->SetKinematic(false);
  _spawnedBall->SetVelocity(launch.initialVelocity);
  const float spin = GetEngine().Rng().Range(3.0f, 6.0f);
  _spawnedBall->AddRelativeTorque({-spin, 0, 0});
  onShoot->Raise(ball);
  if (!waitCameraShake) PrepareNextShoot(false);
}

void Shooter::PrepareNextShoot(bool waitForCameraShake) {
  const float delay = waitBeforeNextShoot + (waitForCameraShake ? _cameraShakeDuration : 0.0f);
  // Replacing the handle cancels a timer still pending, so two can never place two balls.
  _waitTimerSubscriber = GetEngine().Timers().After(delay, [this] {
    _waitTimerSubscriber.Dispose();
    SetShootingPosition();
    SpawnBall();
  });
}

// ---- Channel handlers ----------------------------------------------------------------------

void Shooter::HandleOnGestureEnd(const glm::vec2& strength) {
  if (strength.x * strength.x + strength.y * strength.y > 0) Shoot(strength);
}

void Shooter::HandleOnScoredTheShot(platform::GameObject* /*ball*/) {
  if (waitCameraShake && InPlay()) PrepareNextShoot(true);
}

void Shooter::HandleOnMissedTheShot(platform::GameObject* /*ball*/) {
  if (waitCameraShake && InPlay()) PrepareNextShoot(false);
}

bool Shooter::InPlay() const {
  // A result that lands after the level has ended (a ball still rolling when the bomb went
  // off) must not place a ball that nobody throws; a pause keeps the level going.
  const std::string& state = gameState->Value();
  return state == GameState::GameStarted || state == GameState::Paused;
}

void Shooter::HandleOnGameStateChanged(const std::string& state) {
  // "Init" as well as the two level ends: a restart from the options menu must not find a ball
  // hanging, or a timer still running, when the level starts again.
  if (state == GameState::GameOver || state == GameState::GameComplete ||
      state == GameState::Init) {
    _waitTimerSubscriber.Dispose();
    PutAwayWaitingBall();
  }
  if (state == GameState::Init) {
    PutAwayEveryBall();
    ReturnToFirstPlace();
  }
  if (state == GameState::GameStarted && _previousGameState != GameState::Paused) {
    MakeBallPool();
    SpawnBall();
  }
  _previousGameState = state;
}

}  // namespace hoopcraft
