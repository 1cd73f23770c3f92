#pragma once

#include <string>

#include "platform/app/engine.h"
#include "platform/scene/game_object.h"
#include "scenes/content.h"

namespace hoopcraft {

class GameScene;
class UiKit;
class UiManager;

// The game's screens, a root of the game scene built after the courts:
//
//   UI                    Canvas, UiManager
//     MainMenu            MainMenu (level label, misses left, tap-to-play prompt)
//       Options, Pause    buttons: ShowOptionsMenu (Esc); ShowPauseMenu (P)
//       Coins             the coin balance (EconomyPanels)
//       PlayMode          PlayModeSwitch, shown in "Init": a tap switches between swiping and
//         Switch          tapping, saves the choice and builds the scene again for it
//           Swipe, Tap    its halves, the mode in play lit
//       Level/Text
//       TapToPlay         Button, TapToPlay: a tap starts play ("GameStarted"). In the tap
//                         mode, where the first tap on the court throws and starts play, no
//                         button
//         Prompt          CanvasGroup (pulsing); the panel's main button (Space, Enter); in the
//                         tap mode it says to tap on the meter's line
//         DailyGift       the daily gift's button (GiftPanels)
//       CourtName, Goal, Zone, Baskets, MissesLeft   (DisplayPanels)
//     GameOverMenu        GameOverMenu: Title ("LEVEL 7 FAILED"), Retry → RestartGame (main),
//                         Stats (DisplayPanels)
//     GameCompleteMenu    GameCompleteMenu (EconomyPanels): Title ("LEVEL 7 COMPLETE"), Coins,
//                         RewardProgress, RewardObject, GetReward, NextLevel → LoadNextLevel
//                         (main; with the coins it pays on its corner)
//     OptionsMenu         the switches and volume sliders (SettingsPanel), the analytics
//                         switch (Analytics: Toggle, AnalyticsToggle),
//                         Back → TurnBackFromOptionsMenu (main, Esc), Quit → QuitGame
//     PauseMenu           Resume → ResumeGame (main, Esc, P); Level (DisplayPanels)
//     GiftMenu            the daily gift's panel (GiftPanels), beside the menu flow's panels
//     LoadingMenu         (inactive)
//
// Every panel carries a CanvasGroup and a FocusScope, so that the keys act on the panel shown
// (see platform::UiFocus); only the main menu starts switched on. Names are unique among
// siblings so that the automation console can address each object by its path.
class MenuScene {
 public:
  static inline const std::string kRootName{"UI"};

  // Adds the build of the screens to the scene, after the courts.
  static void AddTo(GameScene& scene);
  static platform::GameObject& Build(platform::Engine& engine, const Content::DailyGift& gift = {});

 private:
  static void BuildMainMenu(UiKit& kit, platform::GameObject& root, UiManager& manager);
  static void BuildPlayModeSwitch(UiKit& kit, platform::GameObject& panel);
  static void BuildGameOverMenu(UiKit& kit, platform::GameObject& root, UiManager& manager);
  static void BuildGameCompleteMenu(UiKit& kit, platform::GameObject& root, UiManager& manager);
  static void BuildOptionsMenu(UiKit& kit, platform::GameObject& root, UiManager& manager);
  // The analytics switch under the other settings: on, progression events and crash reports
  // are kept (and uploaded when an address is set); off, nothing is written or sent.
  // Placed under `top`; returns the y under it.
  static float BuildAnalyticsRow(UiKit& kit, platform::GameObject& panel, float top);
  static void BuildPauseMenu(UiKit& kit, platform::GameObject& root, UiManager& manager);
  static void BuildLoadingMenu(UiKit& kit, platform::GameObject& root);
};

}  // namespace hoopcraft
