/*
 * Builds the coin balance and the contents of the level-complete panel, then ties them to the
 * components that drive them. LevelComplete creates the widgets first, adds the GameCompleteMenu
 * to the panel and fills in its pointers and shared assets. The next-level button is made
 * elsewhere, so PaidBy must follow to supply the last two fields of the menu. The coin number and
 * the menu use the same coinCount variable, found by name.
 */
#include "scenes/economy_panels.h"

#include "economy/coin_text.h"
#include "economy/game_complete_menu.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_model_view.h"
#include "scenes/asset_wiring.h"
#include "scenes/ui_kit.h"

namespace hoopcraft {

using platform::GameObject;
using platform::Icon;
using platform::Image;
using platform::Sprite;
using Palette = UiKit::Palette;

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1};
const glm::vec4 kDeepGold = platform::ColorFromHex(0xd9951c);

// Returns the label it was given, so that a freshly made label can be aligned within the same
// expression.
platform::TextLabel& AlignLeft(platform::TextLabel& label) {
  label.alignment = platform::TextAlignment::MiddleLeft;
  return label;
}

// The icon in a round face: the gift of the reward bar, the coin of a price tag.
GameObject& RoundIcon(UiKit& kit, const char* name, GameObject& parent, glm::vec2 size,
                      glm::vec2 offset, Icon icon, glm::vec4 face) {
  GameObject& round = kit.Placed(name, parent, kCentre, size, offset);
  round.AddComponent<Image>(face, Sprite::Circle());
  // The icon takes 60% of the face, so an 84-unit coin carries a 50.4-unit icon and a rim of the
  // face colour stays visible around it.
  kit.Placed("Icon", round, kCentre, size * 0.6f)
      .AddComponent<Image>(Palette::card, Sprite::FromIcon(icon));
  return round;
}

// The parts of the bar that GameCompleteMenu needs. The pointers own nothing: the objects belong
// to the panel's tree and the struct only carries them out of the builder.
struct RewardBar {
  GameObject* wrapper;
  GameObject* gift;
  Image* fill;
  platform::TextLabel* percent;
};

// Offsets are between centres. The 180-wide gift at -300 spans -390 to -210, flush with the left
// edge of the 780-wide wrapper; the 560-wide bar at 95 spans -185 to 375, which leaves 25 units
// between them.
RewardBar BuildRewardBar(UiKit& kit, GameObject& panel) {
  GameObject& wrapper = kit.Placed("RewardProgress", panel, kCentre, {780, 220}, {0, 110});
  GameObject& gift =
      RoundIcon(kit, "Gift", wrapper, {180, 180}, {-300, 0}, Icon::Gift, Palette::gold);
  AlignLeft(kit.Label("Caption", wrapper, {560, 60}, {95, 62}, "NEXT REWARD", 42, Palette::muted));
  GameObject& bar = kit.Placed("Bar", wrapper, kCentre, {560, 76}, {95, -22});
  bar.AddComponent<Image>(Palette::row, Sprite::RoundedRect(38));
  // Inset by 8 on each side, the fill is 60 high inside the 76-high bar. Both corner radii, 30 and
  // 38, are half the height, so the two ends stay round and run parallel.
  auto& fill = kit.Stretched("Fill", bar, 8, 8, 8, 8)
                   .AddComponent<Image>(Palette::gold, Sprite::RoundedRect(30));
  fill.fillMethod = platform::FillMethod::Horizontal;
  auto& percent = kit.Stretched("Percent", bar).AddComponent<platform::TextLabel>("0", 44);
  percent.color = Palette::ink;
  percent.fontStyle = platform::FontStyle::Bold;
  return {&wrapper, &gift, &fill, &percent};
}

// Starts switched off, in much the same place as the reward bar. LevelComplete finds "Placeholder"
// and "Caption" by name, so those names must stay as they are.
GameObject& BuildRewardObject(UiKit& kit, GameObject& panel) {
  GameObject& wrapper = kit.Placed("RewardObject", panel, kCentre, {780, 320}, {0, 60});
  wrapper.SetActive(false);
  GameObject& placeholder = kit.Placed("Placeholder", wrapper, kCentre, {360, 260}, {0, 30});
  placeholder.AddComponent<platform::UiModelView>().fill = 0.9f;
  kit.Label("Caption", wrapper, {760, 70}, {0, -130}, "UNLOCKED!", 48, Palette::green);
  return wrapper;
}

// The coins the next-level button pays, hung on its corner.
platform::TextLabel& BuildPriceTag(UiKit& kit, GameObject& slot) {
  slot.AddComponent<Image>(Palette::gold, Sprite::Circle());
  // The slot is already Palette::gold, so the coin needs the deeper gold to stand out from it.
  RoundIcon(kit, "Coin", slot, {64, 64}, {-46, 0}, Icon::Coin, kDeepGold);
  auto& coins = AlignLeft(kit.Label("Text", slot, {100, 70}, {38, 0}, "", 44, Palette::ink));
  return coins;
}

// Connects the menu to the game's shared state by asset name. "rewardObjects" is the list that
// EconomyBuilder fills with throwable templates, and "coinCount" is the variable its CoinManager
// uses, so a name changed here alone would cut the menu off from them.
void Wire(GameCompleteMenu& menu, const AssetWiring& wire) {
  menu.currentLevel = wire.Variable<int32_t>("currentLevel");
  menu.rewardObjects = wire.List<platform::ObjectRef>("rewardObjects");
  menu.shootingObject = wire.Variable<platform::ObjectRef>("shootingObject");
  menu.currentRewardProgress = wire.Variable<int32_t>("currentRewardProgress");
  menu.currentRewardObjectIndex = wire.Variable<int32_t>("currentRewardObjectIndex");
  menu.rewardStepOnEachLevel = wire.Constant<int32_t>("rewardStepOnEachLevel");
  menu.coinCountOnEachLevel = wire.Constant<int32_t>("coinCountOnEachLevel");
  menu.coinCount = wire.Variable<int32_t>("coinCount");
  menu.onCoinPicked = wire.Channel<int32_t>("onCoinPicked");
  menu.onRewardOpened = wire.Channel<void>("onRewardOpened");
  menu.onRewardPicked = wire.Channel<void>("onRewardPicked");
}

}  // namespace

void EconomyPanels::CoinCounter(UiKit& kit, GameObject& slot) {
  slot.AddComponent<Image>(Palette::shade, Sprite::Circle());
  RoundIcon(kit, "Coin", slot, {84, 84}, {-110, 0}, Icon::Coin, Palette::gold);
  auto& label = AlignLeft(kit.Label("Count", slot, {200, 90}, {50, 0}, "", 60, Palette::card));
  // A long balance stays on one line instead of breaking inside the slot.
  label.wrap = false;
  label.Owner().AddComponent<CoinText>().coinCount =
      AssetWiring(slot.GetEngine().Assets()).Variable<int32_t>("coinCount");
}

GameCompleteMenu& EconomyPanels::LevelComplete(UiKit& kit, GameObject& panel,
                                               platform::TextLabel& title) {
  CoinCounter(kit, kit.Slot("Coins", panel, kTop, {340, 110}, {0, -60}));
  const RewardBar bar = BuildRewardBar(kit, panel);
  GameObject& rewardObject = BuildRewardObject(kit, panel);
  auto& getReward = kit.PillButton("GetReward", panel, {580, 140}, {0, -110}, Icon::Gift,
                                   "GET REWARD", Palette::orange);
  getReward.isDefault = true;
  // Hidden at first; the menu gets the button's object, not the Button component, through
  // getRewardButton.
  getReward.Owner().SetActive(false);

  auto& menu = panel.AddComponent<GameCompleteMenu>();
  menu.levelText = &title;
  menu.giftTransform = bar.gift;
  menu.giftProgressIcon = bar.fill;
  menu.giftProgressText = bar.percent;
  menu.getRewardButton = &getReward.Owner();
  menu.rewardProgressWrapper = bar.wrapper;
  menu.rewardObjectWrapper = &rewardObject;
  menu.rewardObjectPlaceholder = rewardObject.FindChild("Placeholder");
  // The caption was built a few steps above, so the lookup finds it. The menu can then replace the
  // "UNLOCKED!" text through this pointer.
  menu.rewardNameText = rewardObject.FindChild("Caption")->GetComponent<platform::TextLabel>();
  Wire(menu, AssetWiring(panel.GetEngine().Assets()));
  return menu;
}

void EconomyPanels::PaidBy(UiKit& kit, GameCompleteMenu& menu, platform::Button& nextLevel) {
  // Anchored at the button's top right corner and pushed outwards by the offset. As a child of the
  // button it moves and hides with it.
  GameObject& slot = kit.Slot("Coins", nextLevel.Owner(), {1, 1}, {180, 84}, {20, 44});
  menu.buttonsCoinText = &BuildPriceTag(kit, slot);
  menu.nextLevelButton = &nextLevel.Owner();
}

}  // namespace hoopcraft
