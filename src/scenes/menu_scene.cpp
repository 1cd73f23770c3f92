#include "scenes/menu_scene.h"

#include "core/game_over_menu.h"
#include "core/menu_button.h"
#include "core/ui_manager.h"
#include "economy/game_complete_menu.h"
#include "platform/storage/persistent_store.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "scenes/accessibility_panel.h"
#include "scenes/asset_wiring.h"
#include "scenes/display_panels.h"
#include "scenes/economy_panels.h"
#include "scenes/game_scene.h"
#include "scenes/gift_panels.h"
#include "scenes/scene_play_mode.h"
#include "scenes/settings_panel.h"
#include "scenes/ui_kit.h"
#include "services/analytics_toggle.h"
#include "ui/assist_note.h"
#include "ui/handed_layout.h"
#include "ui/main_menu.h"
#include "ui/play_mode_switch.h"
#include "ui/tap_to_play.h"

namespace hoopcraft {

using platform::GameObject;
using platform::Icon;
using Palette = UiKit::Palette;

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1};
constexpr glm::vec2 kTopLeft{0, 1};
constexpr glm::vec2 kTopRight{1, 1};
constexpr glm::vec2 kButtonSize{680, 160};

void Wire(platform::Button& button, UiManager& manager, MenuButton::Action action) {
  button.Owner().AddComponent<MenuButton>(&manager, std::move(action));
}

void WireManager(UiManager& manager, const AssetWiring& wire) {
  manager.onGameQuit = wire.Channel<void>("onGameQuit");
  manager.onNextLevelButtonClicked = wire.Channel<void>("onNextLevelButtonClicked");
  manager.onRestartLevelButtonClicked = wire.Channel<void>("onRestartLevelButtonClicked");
  manager.gameState = wire.Variable<std::string>("gameState");
}

// Whether the session's progress reaches the disk: not when a store plays from memory (a
// read-only save, or no usable file).
bool ProgressIsSaved(platform::Engine& engine) {
  const auto* save = engine.Service<platform::PersistentStore>();
  const auto* prefs = engine.Service<platform::PreferenceStore>();
  return (save == nullptr || save->IsPersistent()) && (prefs == nullptr || prefs->IsPersistent());
}

// Small, at the foot of the menu, for the whole session: play goes on, but keeps nothing.
void AddSaveWarning(UiKit& kit, GameObject& panel) {
  GameObject& note = kit.Placed("SaveWarning", panel, {0.5f, 0}, {760, 90}, {0, 150});
  note.AddComponent<platform::Image>(Palette::shade, platform::Sprite::RoundedRect(45));
  kit.Stretched("Text", note).AddComponent<platform::TextLabel>("progress can't be saved", 46);
}

void FollowHand(GameObject& element) {
  element.AddComponent<HandedLayout>().isLeftHanded =
      AssetWiring(element.GetEngine().Assets()).Variable<bool>("isLeftHanded");
}

// The assist the level was played with, in a small pill at the foot of a level-end card.
void AddAssistNote(UiKit& kit, GameObject& panel, float y) {
  GameObject& note = kit.Placed("AssistNote", panel, kCentre, {620, 70}, {0, y});
  note.AddComponent<platform::Image>(Palette::row, platform::Sprite::Circle());
  auto& text = kit.Stretched("Text", note, 30, 0, 30, 0).AddComponent<platform::TextLabel>("", 34);
  text.color = Palette::navy;
  text.fontStyle = platform::FontStyle::Bold;
  text.wrap = false;
  const AssetWiring wire(panel.GetEngine().Assets());
  auto& assist = panel.AddComponent<AssistNote>();
  assist.playMode = wire.Variable<std::string>("playMode");
  assist.isSlowSweep = wire.Variable<bool>("isSlowSweep");
  assist.isLongSwipe = wire.Variable<bool>("isLongSwipe");
  assist.note = &note;
  assist.text = &text;
}

}  // namespace

void MenuScene::AddTo(GameScene& scene) {
  scene.AddStage(
      GameScene::Stage::AfterCourts,
      [gift = scene.GetContent().dailyGift](platform::Engine& engine) { Build(engine, gift); });
}

GameObject& MenuScene::Build(platform::Engine& engine, const Content::DailyGift& gift) {
  UiKit kit(engine);
  GameObject& root = engine.CreateObject(kRootName);
  root.AddComponent<platform::Canvas>();
  auto& manager = root.AddComponent<UiManager>();
  WireManager(manager, AssetWiring(engine.Assets()));
  // Tree order is draw order: the loading panel lies over every other.
  BuildMainMenu(kit, root, manager);
  BuildGameOverMenu(kit, root, manager);
  BuildGameCompleteMenu(kit, root, manager);
  BuildOptionsMenu(kit, root, manager);
  BuildPauseMenu(kit, root, manager);
  GiftPanels::Build(kit, root, gift);
  BuildLoadingMenu(kit, root);
  return root;
}

void MenuScene::BuildMainMenu(UiKit& kit, GameObject& root, UiManager& manager) {
  const AssetWiring wire(root.GetEngine().Assets());
  GameObject& panel = kit.Panel("MainMenu", root, true);
  // Esc (a phone's back key) opens the options from the court.
  auto& options = kit.RoundButton("Options", panel, kTopLeft, {40, -40}, Icon::Gear);
  options.isCancel = true;
  Wire(options, manager, [](UiManager& ui) { ui.ShowOptionsMenu(); });
  auto& pause = kit.RoundButton("Pause", panel, kTopRight, {-40, -40}, Icon::Pause);
  pause.shortcutKey = platform::Key::P;
  Wire(pause, manager, [](UiManager& ui) { ui.ShowPauseMenu(); });
  EconomyPanels::CoinCounter(kit, kit.Slot("Coins", panel, kTop, {340, 110}, {0, -60}));
  // A left-handed player has the corner buttons, and what hangs under them, the other way round.
  for (platform::Button* corner : {&options, &pause}) FollowHand(corner->Owner());

  GameObject& level = kit.Placed("Level", panel, kTop, {520, 120}, {0, -190});
  level.AddComponent<platform::Image>(Palette::shade, platform::Sprite::Circle());
  // The number keeps below the court's name, whose tab covers the pill's top edge.
  auto& levelText =
      kit.Stretched("Text", level, 0, 0, 0, 26).AddComponent<platform::TextLabel>("", 80);
  levelText.fontStyle = platform::FontStyle::Bold;

  // The whole court below the top rows takes the tap, not just the prompt: a player about to
  // swipe should not have to aim at a label. In the tap mode the first tap on the court is the
  // level's first throw, which starts it: the prompt only says when to tap.
  GameObject& tapToPlay = kit.Stretched("TapToPlay", panel, 0, 0, 0, 640);
  const bool tap = ScenePlayMode::IsTap(root.GetEngine().Assets());
  if (!tap) {
    auto& tapArea = tapToPlay.AddComponent<platform::Button>();
    tapArea.pressedScale = 1;
    tapArea.isDefault = true;
    tapArea.focusable = false;
    tapToPlay.AddComponent<TapToPlay>().gameState = wire.Variable<std::string>("gameState");
  }
  // The tap mode's prompt is longer: its pill grows so that the words stay inside it. The
  // prompt pulses (MainMenu), not the area: a faded area would let a tap through.
  const glm::vec2 promptSize{tap ? 900.0f : 700.0f, 170};
  kit.Pill("Prompt", tapToPlay, {0.5f, 0}, promptSize, {0, 340}, Icon::Play,
           tap ? "TAP ON THE LINE" : "TAP TO PLAY", Palette::orange)
      .AddComponent<platform::CanvasGroup>();
  BuildPlayModeSwitch(kit, panel);

  if (!ProgressIsSaved(root.GetEngine())) AddSaveWarning(kit, panel);

  auto& menu = panel.AddComponent<MainMenu>();
  menu.levelNumber = &levelText;
  menu.tapToPlay = &tapToPlay;
  menu.currentLevel = wire.Variable<int32_t>("currentLevel");
  menu.gameState = wire.Variable<std::string>("gameState");
  DisplayPanels::MainMenuRows(kit, panel, menu);
}

void MenuScene::BuildPlayModeSwitch(UiKit& kit, GameObject& panel) {
  // In the top fifth of the screen, which the tap mode leaves to the buttons, under the pause
  // button.
  constexpr glm::vec2 kSize{250, 96};
  const AssetWiring wire(panel.GetEngine().Assets());
  GameObject& holder = kit.Placed("PlayMode", panel, kTopRight, kSize, {-20, -236});
  FollowHand(holder);
  GameObject& control = kit.Stretched("Switch", holder);
  control.AddComponent<platform::Image>(Palette::navy, platform::Sprite::Circle());
  auto& sw = holder.AddComponent<PlayModeSwitch>();
  const struct {
    const char* name;
    const char* text;
    float anchorX;
    platform::Image** side;
    platform::TextLabel** label;
  } sides[] = {{"Swipe", "SWIPE", 0, &sw.swipeSide, &sw.swipeLabel},
               {"Tap", "TAP", 1, &sw.tapSide, &sw.tapLabel}};
  for (const auto& each : sides) {
    GameObject& side =
        kit.Placed(each.name, control, {each.anchorX, 0.5f}, {(kSize.x - 16) / 2, kSize.y - 16},
                   {each.anchorX == 0 ? 8.0f : -8.0f, 0});
    *each.side = &side.AddComponent<platform::Image>(Palette::card, platform::Sprite::Circle());
    auto& label =
        kit.Stretched("Label", side, 6, 0, 6, 0).AddComponent<platform::TextLabel>(each.text, 28);
    label.fontStyle = platform::FontStyle::Bold;
    label.wrap = false;
    *each.label = &label;
  }
  control.AddComponent<platform::Button>();
  sw.control = &control;
  sw.playMode = wire.Variable<std::string>("playMode");
  sw.gameState = wire.Variable<std::string>("gameState");
  sw.litColour = Palette::card;
  sw.unlitColour = glm::vec4(0);
  sw.litText = Palette::navy;
  sw.unlitText = Palette::card;
}

void MenuScene::BuildGameOverMenu(UiKit& kit, GameObject& root, UiManager& manager) {
  GameObject& panel = kit.Panel("GameOverMenu", root, false);
  kit.Backdrop(panel);
  kit.Card(panel, {900, 820});
  kit.Badge(panel, Icon::Cross, Palette::red, {0, 410});
  // GameOverMenu names the level when the panel opens.
  auto& title = kit.Label("Title", panel, {840, 130}, {0, 170}, "LEVEL FAILED", 80, Palette::red);
  kit.Label("Message", panel, {780, 90}, {0, 50}, "Give it another shot!", 54, Palette::muted,
            false);
  auto& retry = kit.PillButton("Retry", panel, kButtonSize, {0, -220}, Icon::Restart, "RETRY",
                               Palette::orange);
  retry.isDefault = true;
  Wire(retry, manager, [](UiManager& ui) { ui.RestartGame(); });
  AddAssistNote(kit, panel, -350);
  auto& menu = panel.AddComponent<GameOverMenu>();
  menu.levelText = &title;
  menu.currentLevel = AssetWiring(root.GetEngine().Assets()).Variable<int32_t>("currentLevel");
  DisplayPanels::GameOverStats(kit, panel);
}

void MenuScene::BuildGameCompleteMenu(UiKit& kit, GameObject& root, UiManager& manager) {
  GameObject& panel = kit.Panel("GameCompleteMenu", root, false);
  kit.Backdrop(panel);
  kit.Card(panel, {900, 1100});
  kit.Badge(panel, Icon::Trophy, Palette::gold, {0, 550});
  // GameCompleteMenu names the level when the panel opens.
  // One line for the longest numbers too ("LEVEL 20 COMPLETE").
  auto& title = kit.Label("Title", panel, {860, 130}, {0, 330}, "LEVEL COMPLETE", 66, Palette::ink);
  title.wrap = false;
  // The reward bar, the unlocked object and the reward button, which comes before the next-level
  // button so that Space and Enter take the reward while it is offered.
  GameCompleteMenu& menu = EconomyPanels::LevelComplete(kit, panel, title);
  auto& next = kit.PillButton("NextLevel", panel, kButtonSize, {0, -330}, Icon::Play, "NEXT LEVEL",
                              Palette::green);
  next.isDefault = true;
  // The coins the button pays hang on its corner like a price tag. The panel's component hears
  // the button before the menu flow does, so that the coins are paid before the next level loads.
  EconomyPanels::PaidBy(kit, menu, next);
  Wire(next, manager, [](UiManager& ui) { ui.LoadNextLevel(); });
  AddAssistNote(kit, panel, -475);
}

void MenuScene::BuildOptionsMenu(UiKit& kit, GameObject& root, UiManager& manager) {
  GameObject& panel = kit.Panel("OptionsMenu", root, false);
  kit.Backdrop(panel);
  // Tall enough for one more row than the sound's: the link to the accessibility page.
  kit.Card(panel, AccessibilityPanel::kCardSize, AccessibilityPanel::kCardCentreY);
  kit.Badge(panel, Icon::Gear, Palette::navy, {0, 780});
  kit.Label("Title", panel, {840, 120}, {0, 600}, "SETTINGS", 84, Palette::ink);
  float rowsEnd = BuildAnalyticsRow(kit, panel, SettingsPanel::Build(kit, root, panel, 520));
  platform::Button& accessibility = AccessibilityPanel::AddLink(kit, panel, rowsEnd);
  const float backY = rowsEnd - 40 - kButtonSize.y / 2;
  auto& back =
      kit.PillButton("Back", panel, kButtonSize, {0, backY}, Icon::Play, "BACK", Palette::orange);
  back.isDefault = true;
  back.isCancel = true;
  Wire(back, manager, [](UiManager& ui) { ui.TurnBackFromOptionsMenu(); });
  Wire(kit.PillButton("Quit", panel, kButtonSize, {0, backY - 200}, Icon::Home, "QUIT LEVEL",
                      Palette::navy),
       manager, [](UiManager& ui) { ui.QuitGame(); });
  // Last, so that it lies over the whole settings card.
  AccessibilityPanel::AddPage(kit, root, panel, manager, accessibility);
}

float MenuScene::BuildAnalyticsRow(UiKit& kit, GameObject& panel, float top) {
  platform::Toggle& toggle =
      SettingsPanel::AddSwitchRow(kit, panel, "Analytics", "ANALYTICS", Icon::Star, top);
  auto& analytics = toggle.Owner().Parent()->AddComponent<AnalyticsToggle>();
  analytics.toggle = &toggle;
  analytics.offImage = toggle.Owner().FindChild("Track/Off");
  return top;
}

void MenuScene::BuildPauseMenu(UiKit& kit, GameObject& root, UiManager& manager) {
  GameObject& panel = kit.Panel("PauseMenu", root, false);
  kit.Backdrop(panel);
  kit.Card(panel, {820, 640});
  kit.Badge(panel, Icon::Pause, Palette::navy, {0, 320});
  kit.Label("Title", panel, {760, 130}, {0, 100}, "PAUSED", 96, Palette::ink);
  auto& resume = kit.PillButton("Resume", panel, kButtonSize, {0, -130}, Icon::Play, "RESUME",
                                Palette::orange);
  // Escape and P leave the pause the way they came in.
  resume.isDefault = true;
  resume.isCancel = true;
  resume.shortcutKey = platform::Key::P;
  Wire(resume, manager, [](UiManager& ui) { ui.ResumeGame(); });
  DisplayPanels::PauseLevel(kit, panel);
}

void MenuScene::BuildLoadingMenu(UiKit& kit, GameObject& root) {
  GameObject& panel = kit.Panel("LoadingMenu", root, false);
  auto& background =
      kit.Stretched("Background", panel).AddComponent<platform::Image>(Palette::loading);
  background.raycastTarget = true;
  kit.Placed("Ball", panel, kCentre, {240, 240}, {0, 110})
      .AddComponent<platform::Image>(Palette::orange, platform::Sprite::FromIcon(Icon::Ball));
  kit.Label("Label", panel, {700, 110}, {0, -90}, "LOADING...", 64, Palette::card);
}

}  // namespace hoopcraft
