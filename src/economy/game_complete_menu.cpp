#include "economy/game_complete_menu.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "core/constants/data_keys.h"
#include "economy/coin_balance.h"
#include "economy/reward_index.h"
#include "platform/app/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/storage/persistent_store.h"
#include "platform/storage/save_batch.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {

using Constants::DataKeys;

namespace {

constexpr int32_t kFullBar = 100;
// The count-up's period; a tick comes at most once a frame, so the bar moves a point a frame.
constexpr double kCountUpPeriod = 0.005;
constexpr float kGiftPunchSeconds = 2;
constexpr int kGiftPunchVibrato = 10;
constexpr float kGiftPunchElasticity = 1;

platform::PersistentStore& StoreOf(const platform::Engine& engine) {
  auto* store = engine.Service<platform::PersistentStore>();
  if (store == nullptr) {
    throw std::logic_error("GameCompleteMenu needs the persistent store service");
  }
  return *store;
}

std::string Capitals(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

platform::Button& ButtonOf(platform::GameObject& object) {
  auto* button = object.GetComponent<platform::Button>();
  if (button == nullptr) throw std::logic_error("'" + object.Path() + "' has no Button");
  return *button;
}

}  // namespace

// ---- Opening and closing -------------------------------------------------------------------

void GameCompleteMenu::OnActivate() {
  _paid = false;
  LoadProgress();
  _currentProgress = currentRewardProgress->Value();
  _targetProgress = std::min(kFullBar, _currentProgress + rewardStepOnEachLevel->Value());
  // The level number moves on only with the next-level button: this is the level just won.
  levelText->text = "LEVEL " + std::to_string(currentLevel->Value()) + " COMPLETE";
  buttonsCoinText->text = std::to_string(coinCountOnEachLevel->Value());
  ShowProgress(_currentProgress, false);
  getRewardButton->SetActive(false);
  rewardProgressWrapper->SetActive(true);
  rewardObjectWrapper->SetActive(false);
  _countUpSubscriber = GetEngine().Timers().Every(kCountUpPeriod, [this] {
    if (currentRewardProgress->Value() >= _targetProgress) {
      _countUpSubscriber.Dispose();
      return;
    }
    CountUpTick();
  });
  ListenToButtons();
}

void GameCompleteMenu::LoadProgress() {
  platform::PersistentStore& store = StoreOf(GetEngine());
  const int32_t savedIndex = store.LoadInt(DataKeys::CurrentRewardObjectIndex, 0);
  currentRewardObjectIndex->SetValue(UsableRewardIndex(savedIndex, rewardObjects->Count()));
  // Between screens the bar holds 0…99; anything else is a damaged save.
  const int32_t savedProgress = store.LoadInt(DataKeys::CurrentRewardProgress, 0);
  currentRewardProgress->SetValue(std::clamp(savedProgress, 0, kFullBar));
}

void GameCompleteMenu::ListenToButtons() {
  _nextLevelObserver =
      ButtonOf(*nextLevelButton).onClick.Observe([this] { HandleOnNextLevelButtonClicked(); });
  _rewardObserver =
      ButtonOf(*getRewardButton).onClick.Observe([this] { HandleOnRewardButtonClick(); });
}

void GameCompleteMenu::OnDeactivate() {
  _nextLevelObserver.Dispose();
  _rewardObserver.Dispose();
  _countUpSubscriber.Dispose();
  // The win is saved as the level is won, so a game closed on this card goes on from the next
  // level: the coins it showed are the player's too.
  if (!_paid) PayTheLevel();
  // A full bar whose reward was not taken is lost.
  if (currentRewardProgress->Value() >= kFullBar) currentRewardProgress->SetValue(0);
  StoreOf(GetEngine()).SaveInt(DataKeys::CurrentRewardProgress, currentRewardProgress->Value());
  if (platform::GameObject* shown = _rewardObjectInstance.Get()) GetEngine().Destroy(*shown);
  _rewardObjectInstance = {};
}

// ---- The reward bar ------------------------------------------------------------------------

void GameCompleteMenu::ShowProgress(int32_t progress, bool withPercent) {
  giftProgressText->text = (withPercent ? "%" : "") + std::to_string(progress);
  giftProgressIcon->SetFillAmount(static_cast<float>(progress) / kFullBar);
}

void GameCompleteMenu::CountUpTick() {
  const int32_t progress = currentRewardProgress->Value() + 1;
  currentRewardProgress->SetValue(progress);
  ShowProgress(progress, true);
  if (progress == _targetProgress) {
    if (auto* tweens = GetEngine().Service<platform::TweenService>()) {
      tweens->PunchScale(*giftTransform, giftIconPunchScale, kGiftPunchSeconds, kGiftPunchVibrato,
                         kGiftPunchElasticity);
    }
  }
  if (progress >= kFullBar) {
    getRewardButton->SetActive(true);
    onRewardOpened->Raise();
  }
}

// ---- The buttons ---------------------------------------------------------------------------

void GameCompleteMenu::HandleOnNextLevelButtonClicked() {
  PayTheLevel();
}

void GameCompleteMenu::PayTheLevel() {
  _paid = true;
  const int32_t coins = coinCountOnEachLevel->Value();
  coinCount->SetValue(AddCoins(coinCount->Value(), coins));
  onCoinPicked->Raise(coins);
  StoreOf(GetEngine()).SaveInt(DataKeys::CoinCount, coinCount->Value());
}

void GameCompleteMenu::HandleOnRewardButtonClick() {
  // Content never leaves the list empty (the loader refuses it); a panel without it has no
  // reward to give.
  if (rewardObjects->Count() == 0) return;
  const int32_t index = std::min(rewardObjects->Count() - 1, currentRewardObjectIndex->Value() + 1);
  currentRewardObjectIndex->SetValue(index);
  shootingObject->SetValue(rewardObjects->Get(index));
  currentRewardProgress->SetValue(0);
  ShowRewardObject();
  getRewardButton->SetActive(false);
  rewardProgressWrapper->SetActive(false);
  rewardObjectWrapper->SetActive(true);
  onRewardPicked->Raise();
  // Together: a reward saved without its emptied bar could be taken twice.
  platform::SaveBatch unlock;
  unlock.SaveInt(DataKeys::CurrentRewardObjectIndex, index)
      .SaveInt(DataKeys::CurrentRewardProgress, 0);
  StoreOf(GetEngine()).Save(unlock);
}

void GameCompleteMenu::ShowRewardObject() {
  platform::GameObject* original = shootingObject->Value().Get();
  if (original == nullptr) return;
  if (platform::GameObject* shown = _rewardObjectInstance.Get()) GetEngine().Destroy(*shown);
  platform::GameObject& copy = GetEngine().Instantiate(*original, rewardObjectPlaceholder);
  copy.GetTransform().SetLocalPosition(glm::vec3(0));
  // Held up in the panel, not in play: it neither falls nor touches anything on the court.
  if (auto* body = copy.GetComponent<platform::RigidBody>()) {
    body->SetUseGravity(false);
    body->SetKinematic(true);
  }
  for (const auto& component : copy.Components()) {
    if (auto* collider = dynamic_cast<platform::Collider*>(component.get())) {
      collider->SetEnabled(false);
    }
  }
  copy.SetActive(true);
  _rewardObjectInstance = copy.Ref();
  if (rewardNameText != nullptr) rewardNameText->text = Capitals(original->Name()) + " UNLOCKED!";
}

}  // namespace hoopcraft
