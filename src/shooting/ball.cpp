#include "shooting/ball.h"

#include "platform/app/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/transform.h"

namespace hoopcraft {

namespace {

constexpr const char* kTop = "ScoreCheck/Top";
constexpr const char* kBottom = "ScoreCheck/Bottom";
constexpr const char* kGround = "Ground";

}  // namespace

void Ball::OnLoad() {
  // A copy made from a template arrives with its original's pointers: find our own.
  platform::GameObject* model = Owner().FindChild("Model");
  _trail = model != nullptr ? model->GetComponent<platform::TrailRenderer>() : nullptr;
  _body = Owner().GetComponent<platform::RigidBody>();
  _rigidbodyTransform = _body != nullptr ? &Owner().GetTransform() : nullptr;
}

void Ball::OnActivate() {
  ResetFlags();
  // No streak from where the ball was last.
  if (_trail != nullptr) _trail->Clear();
  if (_rigidbodyTransform != nullptr) {
    _idleRotationSubscriber = GetEngine().Timers().EveryFrame([this](float /*deltaTime*/) {
      const glm::quat spin = platform::QuatFromEulerDegrees(rotationSpeed->Value());
      _rigidbodyTransform->SetRotation(_rigidbodyTransform->Rotation() * spin);
    });
  }
  onShoot->Register(this, &Ball::HandleOnShoot);
}

void Ball::OnDeactivate() {
  onShoot->Unregister(this, &Ball::HandleOnShoot);
  _idleRotationSubscriber.Dispose();
}

void Ball::ResetFlags() {
  _isScored = -1;
  _checkForCollision = 1;
  _isCollideWithTop = -1;
  _isCollideWithBottom = -1;
  _thrown = false;
  _stillFor = 0;
}

void Ball::HandleOnShoot(platform::GameObject* thrown) {
  // Any throw ends the wait: a ball left hanging when another one is thrown takes no later throw.
  onShoot->Unregister(this, &Ball::HandleOnShoot);
  if (thrown != &Owner()) return;
  _thrown = true;
  UntilDeactivated(
      GetEngine().Timers().After(ballLifeTime->Value(), [this] { HandleLifeTimeEnd(); }));
  UntilDeactivated(
      GetEngine().Timers().EveryFrame([this](float deltaTime) { WatchTheOpenThrow(deltaTime); }));
  _idleRotationSubscriber.Dispose();
}

// A throw that can no longer score should not keep the player waiting for its lifetime.
void Ball::WatchTheOpenThrow(float deltaTime) {
  if (_checkForCollision <= 0) return;
  if (courtBounds && !courtBounds->Contains(Owner().GetTransform().Position())) {
    MissTheOpenThrow();
    return;
  }
  if (_body == nullptr) return;
  const glm::vec3 velocity = _body->Velocity();
  const bool still = velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z <
                     restSpeed * restSpeed;
  _stillFor = still ? _stillFor + deltaTime : 0.0f;
  if (_stillFor >= restSeconds) MissTheOpenThrow();
}

// A throw still open counts as a miss, or the shooter, which waits for a result, would never
// place the next ball.
void Ball::MissTheOpenThrow() {
  if (_checkForCollision <= 0 || onMissedTheShot == nullptr) return;
  _checkForCollision = -1;
  onMissedTheShot->Raise(&Owner());
}

void Ball::HandleLifeTimeEnd() {
  MissTheOpenThrow();
  Owner().SetActive(false);
}

void Ball::CalculateShootingResult(platform::GameObject& touched) {
  if (touched.CompareTag(kTop)) _isCollideWithTop = 1;
  if (touched.CompareTag(kBottom)) _isCollideWithBottom = 1;
  if (_isScored > 0) return;
  if (_isCollideWithTop > 0 && _isCollideWithBottom > 0) {
    _isScored = 1;
    _checkForCollision = -1;
    Raise(onScoredTheShot);
    Raise(onLateScoredTheShot);
    return;
  }
  if (touched.CompareTag(kGround) && onMissedTheShot != nullptr) {
    onMissedTheShot->Raise(&Owner());
    _checkForCollision = -1;
  }
}

void Ball::OnTriggerEnter(platform::GameObject& other) {
  if (_checkForCollision > 0) CalculateShootingResult(other);
  if (other.CompareTag("Coin")) Raise(onBallHitToTheCoin);
}

void Ball::OnCollisionEnter(platform::GameObject& other) {
  if (_checkForCollision > 0) CalculateShootingResult(other);
  RaiseHit(other);
}

void Ball::RaiseHit(const platform::GameObject& hit) {
  if (hit.CompareTag(kGround)) {
    Raise(onBallHitToTheGround);
  } else if (hit.CompareTag("Backboard")) {
    Raise(onBallHitToTheBackboard);
  } else if (hit.CompareTag("Rim")) {
    Raise(onBallHitToTheRim);
  } else if (hit.CompareTag("Bomb")) {
    Raise(onBallHitToTheBomb);
  } else if (hit.CompareTag("XBlock")) {
    Raise(onBallHitToTheXBlocker);
  }
}

void Ball::Raise(ObjectChannel* channel) {
  if (channel != nullptr) channel->Raise(&Owner());
}

}  // namespace hoopcraft
