/*
 * Adds the daily gift to menus that already exist: a button on the waiting screen and the panel it
 * opens. The button is built first because the panel's builder adds the swap that opens the panel
 * to it. From then on PanelSwap components move between the main menu and the gift panel, while
 * GiftMenu handles the gift and shares the coin count through a named variable.
 */
#include "scenes/gift_panels.h"

#include <stdexcept>
#include <string>

#include "economy/daily_gift_button.h"
#include "economy/gift_menu.h"
#include "platform/render/color.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/asset_wiring.h"
#include "scenes/ui_kit.h"
#include "ui/handed_layout.h"
#include "ui/panel_swap.h"

namespace hoopcraft {
namespace {

using platform::GameObject;
using platform::Icon;
using platform::Image;
using platform::Sprite;
using platform::TextLabel;
using Palette = UiKit::Palette;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr const char* kWaitingPath = "MainMenu/TapToPlay";

// The menus must be built before the gift panels. A missing path stops the build with its name
// instead of leaving a null to be used later.
GameObject& Find(GameObject& root, const char* path) {
  GameObject* found = root.FindChild(path);
  if (found == nullptr) throw std::logic_error("the menus have no '" + std::string(path) + "'");
  return *found;
}

// A pill button whose own image is its face and whose first child is its label, as GiftMenu
// expects of the collect button; its lip is a sibling drawn before it.
platform::Button& CollectButton(UiKit& kit, GameObject& panel, glm::vec2 size, glm::vec2 at) {
  // The lip is the button's green darkened to 72%, with alpha kept at 1 so that it stays solid.
  const glm::vec4 lip{Palette::green.r * 0.72f, Palette::green.g * 0.72f, Palette::green.b * 0.72f,
                      1};
  // Same size as the button but 12 units lower, so only a strip shows below it. It must be created
  // before the button to be drawn behind it.
  kit.Placed("CollectLip", panel, kCentre, size, at - glm::vec2(0, 12))
      .AddComponent<Image>(lip, Sprite::Circle());
  GameObject& button = kit.Placed("Collect", panel, kCentre, size, at);
  button.AddComponent<Image>(Palette::green, Sprite::Circle());
  // Created before the icon so that the label is the button's first child. The text scales with
  // the button: a height of 160 gives a size of 60.8.
  auto& label = kit.Stretched("Label", button, 130, 0, 40, 0)
                    .AddComponent<TextLabel>("COLLECT", size.y * 0.38f);
  label.fontStyle = platform::FontStyle::Bold;
  label.wrap = false;
  kit.Placed("Icon", button, {0, 0.5f}, {size.y * 0.46f, size.y * 0.46f}, {100, 0})
      .AddComponent<Image>(Palette::card, Sprite::FromIcon(Icon::Coin));
  return button.AddComponent<platform::Button>();
}

}  // namespace

void GiftPanels::Build(UiKit& kit, GameObject& root, const Content::DailyGift& gift) {
  GameObject& button = BuildButton(kit, Find(root, kWaitingPath), gift);
  BuildPanel(kit, root, button, gift);
}

GameObject& GiftPanels::BuildButton(UiKit& kit, GameObject& waiting,
                                    const Content::DailyGift& gift) {
  // Placed from the top of the screen though its parent is the area below the top rows.
  platform::Button& button = kit.RoundButton("DailyGift", waiting, {0, 1}, {40, 410}, Icon::Gift);
  GameObject& alert = kit.Placed("Alert", button.Owner(), {1, 1}, {56, 56}, {-12, -12});
  alert.AddComponent<Image>(Palette::red, Sprite::Circle());
  auto& mark = kit.Stretched("Mark", alert).AddComponent<TextLabel>("!", 40);
  mark.fontStyle = platform::FontStyle::Bold;
  // Under the gear, on whichever side the player's hand puts it.
  button.Owner().AddComponent<HandedLayout>().isLeftHanded =
      AssetWiring(waiting.GetEngine().Assets()).Variable<bool>("isLeftHanded");
  auto& daily = button.Owner().AddComponent<DailyGiftButton>();
  daily.dailyGiftPeriod = gift.periodHours;
  daily.activeIconColor = Palette::gold;
  // The same icon at 45% opacity, to tell the passive state from the solid gold of the active one.
  daily.passiveIconColor = platform::WithAlpha(Palette::card, 0.45f);
  return button.Owner();
}

void GiftPanels::BuildPanel(UiKit& kit, GameObject& root, GameObject& button,
                            const Content::DailyGift& gift) {
  const AssetWiring wire(root.GetEngine().Assets());
  GameObject& panel = kit.Panel("GiftMenu", root, false);
  kit.Backdrop(panel);
  kit.Card(panel, {900, 900});
  // The card is 900 high, so 450 above the centre puts the badge on its top edge.
  kit.Badge(panel, Icon::Gift, Palette::gold, {0, 450});
  kit.Label("Title", panel, {840, 120}, {0, 240}, "DAILY GIFT", 84, Palette::ink);
  kit.Placed("Coin", panel, kCentre, {170, 170}, {0, 70})
      .AddComponent<Image>(Palette::gold, Sprite::FromIcon(Icon::Coin));
  // Left empty here; GiftMenu receives the label as coinCountText.
  auto& amount = kit.Label("Amount", panel, {840, 100}, {0, -90}, "", 58, Palette::ink);
  platform::Button& collect = CollectButton(kit, panel, {620, 160}, {0, -270});
  // One button is the panel's default and the other its cancel, so the panel can be answered
  // without pointing at either.
  collect.isDefault = true;
  auto& close = kit.RoundButton("Close", panel, kCentre, {390, 390}, Icon::Cross);
  close.isCancel = true;

  auto& menu = panel.AddComponent<GiftMenu>();
  menu.collectCoinButton = &collect;
  menu.coinCountText = &amount;
  menu.coinCount = wire.Variable<int32_t>("coinCount");
  menu.onDailyGiftCollected = wire.Channel<int32_t>("onDailyGiftCollected");
  menu.giftCoins = gift.giftCoins;

  // The opening button lies under MainMenu, so hiding the main menu hides it too, and showing the
  // menu again brings it back.
  GameObject& mainMenu = Find(root, "MainMenu");
  // The collect button's swap hears the tap after GiftMenu, which registered as the panel
  // opened, before its children.
  for (platform::Button* back : {&collect, &close}) {
    // Collecting and closing both lead back to the main menu; the difference is that only the
    // collect button is given to GiftMenu.
    auto& swap = back->Owner().AddComponent<PanelSwap>();
    swap.hide = &panel;
    swap.show = &mainMenu;
  }
  // The reverse of the two swaps above. It is added here and not in BuildButton because the panel
  // did not exist then.
  auto& open = button.AddComponent<PanelSwap>();
  open.hide = &mainMenu;
  open.show = &panel;
}

}  // namespace hoopcraft
