#pragma once

#include "platform/scene/game_object.h"

namespace hoopcraft {

class GameCompleteMenu;
class UiKit;

namespace platform {
class Button;
class TextLabel;
}  // namespace platform

// The coin balance and the level-complete panel's reward bar, in the look of the game's
// screens (UiKit):
//
//   Coins (a slot)        the balance: a dark pill, a coin and the number (CoinText)
//   GameCompleteMenu      GameCompleteMenu, with
//     Coins               the balance
//     RewardProgress      Gift (the icon that is punched), Caption, Bar/Fill, Bar/Percent
//     RewardObject        Placeholder (UiModelView: the unlocked object, turning), Caption
//     GetReward           the reward button, shown when the bar is full
//     NextLevel/Coins     the coins the next-level button pays, like a price tag
class EconomyPanels {
 public:
  EconomyPanels() = delete;

  // Fills an empty slot with the balance display.
  static void CoinCounter(UiKit& kit, platform::GameObject& slot);
  // Fills the level-complete panel, which already has its title, and gives it its
  // GameCompleteMenu, wired but for the next-level button.
  static GameCompleteMenu& LevelComplete(UiKit& kit, platform::GameObject& panel,
                                         platform::TextLabel& title);
  // Hangs the coins `nextLevel` pays on its corner and gives it to the panel's menu.
  static void PaidBy(UiKit& kit, GameCompleteMenu& menu, platform::Button& nextLevel);
};

}  // namespace hoopcraft
