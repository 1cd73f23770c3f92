/*
 * Turns game events into vibrations. Activation subscribes to each event channel, and every
 * handler checks Enabled before it plays a pattern or a single tap, so switching haptics off works
 * without subscribing again. Both ways of playing fetch the device from the engine when needed and
 * do nothing if there is none.
 */
#include "feedback/haptic_manager.h"

#include <glm/geometric.hpp>

#include "core/constants/game_state.h"
#include "platform/app/engine.h"
#include "platform/physics/rigid_body.h"

namespace hoopcraft {

using Constants::GameState;

void HapticManager::OnActivate() {
  // The sources in the order of the event table; each handler reads its field when it fires,
  // so that a change of a field's value is felt at once.
  OnPattern(onScoredTheShoot, scoredTheShot);
  OnPattern(onMissedTheShoot, missedTheShot);
  OnBall(onBallHitToTheGround, ballHitToGround);
  OnBall(onBallHitToTheBackboard, ballHitToBackboard);
  OnBall(onBallHitToTheRim, ballHitToRim);
  OnBall(onBallHitToTheCoin, ballHitToCoin);
  OnBall(onBallHitToTheXBlocker, ballHitToXBlock);
  OnBall(onBallHitToTheBomb, ballHitToBomb);
  UntilDeactivated(onCoinPicked->Observe([this](int32_t /*coins*/) {
    if (Enabled()) Play(coinPick);
  }));
  OnPattern(onRewardOpened, rewardOpened);
  OnPattern(onRewardPicked, rewardPicked);
  UntilDeactivated(
      gameState->Observe([this](const std::string& state) { HandleGameStateChanged(state); }));
}

// `sharpness` is captured by reference, so it must be a field of this object; a temporary would be
// gone before the event fires. The same holds for the patterns below.
void HapticManager::OnBall(platform::EventChannel<platform::GameObject*>* channel,
                           const float& sharpness) {
  UntilDeactivated(channel->Observe([this, &sharpness](platform::GameObject* ball) {
    if (Enabled()) BallHaptic(ball, sharpness);
  }));
}

void HapticManager::OnPattern(platform::EventChannel<platform::GameObject*>* channel,
                              const Pattern& pattern) {
  UntilDeactivated(channel->Observe([this, &pattern](platform::GameObject* /*ball*/) {
    if (Enabled()) Play(pattern);
  }));
}

void HapticManager::OnPattern(platform::EventChannel<void>* channel, const Pattern& pattern) {
  UntilDeactivated(channel->Observe([this, &pattern] {
    if (Enabled()) Play(pattern);
  }));
}

void HapticManager::HandleGameStateChanged(const std::string& state) {
  if (!Enabled()) return;
  // Other states pass without a vibration.
  if (state == GameState::GameComplete) Play(levelSucceed);
  if (state == GameState::GameOver) Play(levelFailed);
}

// Needs a ball with a rigid body, as the strength comes from its speed: 8 units a second give
// 0.08. Without either, nothing is played.
void HapticManager::BallHaptic(platform::GameObject* ball, float sharpness) {
  if (ball == nullptr) return;
  const auto* body = ball->GetComponent<platform::RigidBody>();
  if (body == nullptr) return;
  if (platform::Haptics* haptics = Device()) {
    haptics->PlayTransient(glm::length(body->Velocity()) / 100.0f, sharpness);
  }
}

void HapticManager::Play(Pattern pattern) {
  if (platform::Haptics* haptics = Device()) haptics->Play(pattern);
}

// Asked for on each use instead of being kept, so no stale pointer can remain here.
platform::Haptics* HapticManager::Device() const {
  return GetEngine().Service<platform::Haptics>();
}

}  // namespace hoopcraft
