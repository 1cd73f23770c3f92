#include "economy/gift_menu.h"

#include <stdexcept>
#include <string>

#include "core/constants/data_keys.h"
#include "core/saturating_counter.h"
#include "core/ui_manager.h"
#include "platform/scene/game_object.h"
#include "platform/storage/persistent_store.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/save_batch.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {

using Constants::DataKeys;

void GiftMenu::OnActivate() {
  auto& preferences = *GetEngine().Service<platform::PreferenceStore>();
  _earnedCoinCount = preferences.GetInt(DataKeys::CalculatedDailyCoinCount, 0);
  if (_earnedCoinCount <= 0) {
    const int index = GetEngine().Rng().Range(0, static_cast<int>(giftCoins.size()));
    _earnedCoinCount = giftCoins.at(static_cast<size_t>(index));
    preferences.SetInt(DataKeys::CalculatedDailyCoinCount, _earnedCoinCount);
  }
  coinCountText->text = "YOU RECEIVED " + std::to_string(_earnedCoinCount) + " COINS";
  platform::GameObject& buttonObject = collectCoinButton->Owner();
  collectCoinButtonText = buttonObject.ChildCount() > 0
                              ? buttonObject.Child(0).GetComponent<platform::TextLabel>()
                              : nullptr;
  if (collectCoinButtonText == nullptr) {
    throw std::logic_error("the collect button '" + buttonObject.Path() +
                           "' has no label on its first child");
  }
  collectCoinButtonText->color.a = 1;
  collectCoinButton->interactable = true;
  UntilDeactivated(collectCoinButton->onClick.Observe([this] { UseDailyGift(); }));
}

void GiftMenu::UseDailyGift() {
  collectCoinButton->interactable = false;
  Helpers::SaturatingCounter::Add(*coinCount, _earnedCoinCount);
  collectCoinButtonText->color.a = 0.5f;
  SaveCollection();
  // Only once the collection is saved: a game closed in between draws the same gift again.
  GetEngine().Service<platform::PreferenceStore>()->DeleteKey(DataKeys::CalculatedDailyCoinCount);
  onDailyGiftCollected->Raise(_earnedCoinCount);
  if (UiManager::Instance != nullptr) UiManager::Instance->ShowMainMenu();
}

// The time and the balance in one transaction: a game stopped in the middle leaves the gift
// either uncollected or collected and paid, never the coins without the time (a second gift
// the same day) nor the time without the coins (a gift lost).
void GiftMenu::SaveCollection() {
  platform::SaveBatch batch;
  batch.SaveInt64(DataKeys::LastDailyGiftTime, GetEngine().LocalClock().NowLocalSeconds())
      .SaveInt(DataKeys::CoinCount, coinCount->Value());
  GetEngine().Service<platform::PersistentStore>()->Save(batch);
}

}  // namespace hoopcraft
