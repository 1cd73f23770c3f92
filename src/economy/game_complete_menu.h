#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/subscription.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft::platform {
class Image;
class TextLabel;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// The level-complete panel. Each time it opens it names the level just won and the coins its
// next-level button pays, and moves the reward bar on by `rewardStepOnEachLevel` points, one
// point a frame, up to 100. A full bar punches the gift and offers the reward: taking it makes
// the next throwable in `rewardObjects` the one thrown from now on, shown turning in the panel.
// The next-level button pays the level's coins (the advance itself is the menu flow's).
//
// Saved: the bar ("CurrentRewardProgress") when the panel closes and, with the unlocked object
// ("CurrentRewardObjectIndex") in one transaction, when a reward is taken; the balance
// ("CoinCount") when the coins are paid. A full bar whose reward was not taken starts again
// from 0. A panel that closes without its button (the game closed on it) still pays the level's
// coins, once: the win is saved as the level is won, and the next start goes on from the next
// level.
//
// Services used: platform::PersistentStore (required), platform::TweenService (the gift's
// punch; skipped without one).
class GameCompleteMenu : public platform::ComponentOf<GameCompleteMenu> {
 public:
  platform::TextLabel* levelText = nullptr;
  // The gift icon, punched when the count-up ends.
  platform::GameObject* giftTransform = nullptr;
  // The reward bar: fill = progress / 100.
  platform::Image* giftProgressIcon = nullptr;
  platform::TextLabel* giftProgressText = nullptr;
  platform::TextLabel* buttonsCoinText = nullptr;
  // Objects with a Button.
  platform::GameObject* getRewardButton = nullptr;
  platform::GameObject* nextLevelButton = nullptr;
  platform::GameObject* rewardProgressWrapper = nullptr;
  platform::GameObject* rewardObjectWrapper = nullptr;
  // The shown copy of the unlocked object goes under it.
  platform::GameObject* rewardObjectPlaceholder = nullptr;
  glm::vec3 giftIconPunchScale{0.2f, 0.2f, 0.2f};
  // Optional: names the object a reward unlocks ("VOLLEYBALL UNLOCKED!").
  platform::TextLabel* rewardNameText = nullptr;

  platform::Variable<int32_t>* currentLevel = nullptr;
  // Templates of the throwables in unlock order; entry 0 is the starting ball. Not empty.
  platform::ValueList<platform::ObjectRef>* rewardObjects = nullptr;
  platform::Variable<platform::ObjectRef>* shootingObject = nullptr;
  platform::Variable<int32_t>* currentRewardProgress = nullptr;
  platform::Variable<int32_t>* currentRewardObjectIndex = nullptr;
  platform::Constant<int32_t>* rewardStepOnEachLevel = nullptr;
  platform::Constant<int32_t>* coinCountOnEachLevel = nullptr;
  platform::Variable<int32_t>* coinCount = nullptr;
  platform::EventChannel<int32_t>* onCoinPicked = nullptr;
  platform::EventChannel<void>* onRewardOpened = nullptr;
  platform::EventChannel<void>* onRewardPicked = nullptr;

  // Opening and closing.
  void OnActivate() override;
  void OnDeactivate() override;

  void HandleOnNextLevelButtonClicked();
  void HandleOnRewardButtonClick();

  // For tests and the automation console.
  bool IsCountingUp() const { return _countUpSubscriber.IsActive(); }
  int32_t TargetProgress() const { return _targetProgress; }
  platform::GameObject* RewardObjectInstance() const { return _rewardObjectInstance.Get(); }

 private:
  void LoadProgress();
  void ShowProgress(int32_t progress, bool withPercent);
  void CountUpTick();
  void ListenToButtons();
  void ShowRewardObject();
  void PayTheLevel();

  int32_t _currentProgress = 0;
  int32_t _targetProgress = 0;
  bool _paid = false;
  platform::ObjectRef _rewardObjectInstance;
  platform::Subscription _countUpSubscriber;
  platform::Subscription _nextLevelObserver;
  platform::Subscription _rewardObserver;
};

}  // namespace hoopcraft
