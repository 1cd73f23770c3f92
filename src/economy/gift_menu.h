#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class Button;
class TextLabel;
}  // namespace platform

// The daily gift's panel. Opening, it draws the gift's amount from `giftCoins` (unless one was
// drawn and not yet collected: the preference "CalculatedDailyCoinCount" keeps it through a
// closed panel or a closed game) and says "YOU RECEIVED n COINS". Collecting adds the coins to
// the balance, saves the collection time and the balance together, raises
// `onDailyGiftCollected` and returns to the main menu; the collect button then no longer
// answers. The panel does not ask whether a gift is due: the gift button only opens it then.
//
// Services used: platform::PersistentStore and platform::PreferenceStore (required).
class GiftMenu : public platform::ComponentOf<GiftMenu> {
 public:
  platform::Button* collectCoinButton = nullptr;
  // Found on opening: the text label of the collect button's first child.
  platform::TextLabel* collectCoinButtonText = nullptr;
  platform::TextLabel* coinCountText = nullptr;
  platform::Variable<int32_t>* coinCount = nullptr;
  platform::EventChannel<int32_t>* onDailyGiftCollected = nullptr;
  // At least one amount (the content loader makes sure of it).
  std::vector<int32_t> giftCoins{5, 10, 15, 20, 25};

  void OnActivate() override;

  void UseDailyGift();

  int32_t EarnedCoinCount() const { return _earnedCoinCount; }

 private:
  void SaveCollection();

  int32_t _earnedCoinCount = 0;
};

}  // namespace hoopcraft
