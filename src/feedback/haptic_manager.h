#pragma once

#include <string>

#include "platform/haptics/haptics.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// Turns game events into haptic feedback: a pattern for each outcome (a basket, a miss, the
// level won or lost, coins paid, the reward bar full and taken), and for each contact of the
// ball a transient whose intensity is the ball's speed / 100 (unclamped: a ball faster than
// 100 m/s asks for more than 1) with the contact's sharpness. Each event plays only while
// `isVibrationEnabled` holds true at that moment; switched off, events are skipped but the
// subscriptions stay, so switching it on brings every haptic back at once.
//
// Services used: platform::Haptics (nothing plays without it).
class HapticManager : public platform::ComponentOf<HapticManager> {
 public:
  using Pattern = platform::HapticPattern;

  Pattern scoredTheShot = Pattern::Selection;
  Pattern missedTheShot = Pattern::Selection;
  Pattern levelSucceed = Pattern::Selection;
  Pattern levelFailed = Pattern::Selection;
  Pattern coinPick = Pattern::Selection;
  Pattern rewardOpened = Pattern::Selection;
  Pattern rewardPicked = Pattern::Selection;
  // Sharpness 0…1 of each contact's transient.
  float ballHitToGround = 0.4f;
  float ballHitToBackboard = 0.4f;
  float ballHitToRim = 0.7f;
  float ballHitToCoin = 0.4f;
  float ballHitToXBlock = 0.4f;
  float ballHitToBomb = 0.4f;

  platform::Variable<bool>* isVibrationEnabled = nullptr;
  platform::Variable<std::string>* gameState = nullptr;
  platform::EventChannel<platform::GameObject*>* onScoredTheShoot = nullptr;
  platform::EventChannel<platform::GameObject*>* onMissedTheShoot = nullptr;
  platform::EventChannel<platform::GameObject*>* onBallHitToTheGround = nullptr;
  platform::EventChannel<platform::GameObject*>* onBallHitToTheBackboard = nullptr;
  platform::EventChannel<platform::GameObject*>* onBallHitToTheRim = nullptr;
  platform::EventChannel<platform::GameObject*>* onBallHitToTheCoin = nullptr;
  platform::EventChannel<platform::GameObject*>* onBallHitToTheXBlocker = nullptr;
  platform::EventChannel<platform::GameObject*>* onBallHitToTheBomb = nullptr;
  platform::EventChannel<int32_t>* onCoinPicked = nullptr;
  platform::EventChannel<void>* onRewardOpened = nullptr;
  platform::EventChannel<void>* onRewardPicked = nullptr;

  void OnActivate() override;

  // A transient for the ball's contact; nothing when the object has no rigid body.
  void BallHaptic(platform::GameObject* ball, float sharpness);

 private:
  void Play(Pattern pattern);
  void OnBall(platform::EventChannel<platform::GameObject*>* channel, const float& sharpness);
  void OnPattern(platform::EventChannel<platform::GameObject*>* channel, const Pattern& pattern);
  void OnPattern(platform::EventChannel<void>* channel, const Pattern& pattern);
  void HandleGameStateChanged(const std::string& state);
  bool Enabled() const { return isVibrationEnabled->Value(); }
  platform::Haptics* Device() const;
};

}  // namespace hoopcraft
