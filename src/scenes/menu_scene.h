#pragma once

#include <string>

#include "platform/app/engine.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {

class GameScene;
class UiKit;
class UiManager;

// The game's screens, a root of the game scene built after the courts:
//
//   UI                    Canvas, UiManager
//     MainMenu            MainMenu (level label, tap-to-play prompt)
//       Options, Pause    buttons: ShowOptionsMenu (Esc); ShowPauseMenu (P)
//       Coins             the coin balance (EconomyPanels)
//       DailyGift, BasketProgress, MissesLeft   (places for later displays, empty)
//       PlayMode          PlayModeSwitch, shown in "Init": a tap switches between swiping and
//         Switch          tapping, saves the choice and builds the scene again for it
//           Swipe, Tap    its halves, the mode in play lit
//       Level/Text
//       TapToPlay         Button, TapToPlay, CanvasGroup: a tap starts play ("GameStarted");
//         Prompt          the panel's main button (Space, Enter). In the tap mode, where the
//                         first tap on the court throws and starts play, no button: the
//                         prompt says to tap on the meter's line
//     GameOverMenu        GameOverMenu: Title ("LEVEL 7 FAILED"), Retry → RestartGame (main)
//     GameCompleteMenu    GameCompleteMenu (EconomyPanels): Title ("LEVEL 7 COMPLETE"), Coins,
//                         RewardProgress, RewardObject, GetReward, NextLevel → LoadNextLevel
//                         (main; with the coins it pays on its corner)
//     OptionsMenu         the switches and volume sliders (SettingsPanel), the analytics
//                         switch (Analytics: Toggle, AnalyticsToggle),
//                         Back → TurnBackFromOptionsMenu (main, Esc), Quit → QuitGame
//     PauseMenu           Resume → ResumeGame (main, Esc, P)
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
  static platform::GameObject& Build(platform::Engine& engine);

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
