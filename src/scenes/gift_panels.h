#pragma once

#include "platform/scene/game_object.h"
#include "scenes/content.h"

namespace hoopcraft {

class UiKit;

// The daily gift on the screens:
//
//   MainMenu/TapToPlay/DailyGift   DailyGiftButton, PanelSwap (→ GiftMenu), a round button
//     Lip, Face, Icon, Alert       under the settings button; shown while a level waits, so
//                                  that a gift is never opened in the middle of a throw
//   GiftMenu                       GiftMenu (a panel beside the menu flow's six, hidden)
//     Backdrop, Shadow, Card, Badge, Title, Coin
//     Amount                       "YOU RECEIVED 15 COINS"
//     CollectLip, Collect          the collect button (main button): UseDailyGift, then
//       Label, Icon                PanelSwap back to the main menu
//     Close                        (Escape) back to the main menu, the gift kept for later
//
// The gift panel hides the main menu while it is open, so that the gift button becomes active
// again, and refreshes its look, when the panel closes.
class GiftPanels {
 public:
  GiftPanels() = delete;

  // The gift button on the main menu (built before) and the gift panel under the menus' root.
  static void Build(UiKit& kit, platform::GameObject& root, const Content::DailyGift& gift);

 private:
  static platform::GameObject& BuildButton(UiKit& kit, platform::GameObject& waiting,
                                           const Content::DailyGift& gift);
  static void BuildPanel(UiKit& kit, platform::GameObject& root, platform::GameObject& button,
                         const Content::DailyGift& gift);
};

}  // namespace hoopcraft
