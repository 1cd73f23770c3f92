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
//   UI                    Canvas, UiManager, OptionsShortcut
//     MainMenu            MainMenu (level label, tap-to-play prompt)
//       Options, Pause    buttons: ShowOptionsMenu; PauseGame with the pause panel, time stopped
//       Coins             the coin balance (EconomyPanels)
//       DailyGift, BasketProgress, MissesLeft   (places for later displays, empty)
//       Level/Text
//       TapToPlay         Button, TapToPlay, CanvasGroup: a tap starts play ("GameStarted")
//         Prompt
//     GameOverMenu        GameOverMenu: Title ("LEVEL 7 FAILED"), Retry → RestartGame
//     GameCompleteMenu    GameCompleteMenu (EconomyPanels): Title ("LEVEL 7 COMPLETE"), Coins,
//                         RewardProgress, RewardObject, GetReward, NextLevel → LoadNextLevel
//                         (with the coins it pays on its corner)
//     OptionsMenu         Sound, Music, Vibration rows (each an empty Toggle place),
//                         Back → TurnBackFromOptionsMenu, Quit → QuitGame
//     PauseMenu           Resume → ResumeGame
//     LoadingMenu         (inactive)
//
// Every panel carries a CanvasGroup; only the main menu starts switched on. Names are unique
// among siblings so that the automation console can address each object by its path.
class MenuScene {
 public:
  static inline const std::string kRootName{"UI"};

  // Adds the build of the screens to the scene, after the courts.
  static void AddTo(GameScene& scene);
  static platform::GameObject& Build(platform::Engine& engine);

 private:
  static void BuildMainMenu(UiKit& kit, platform::GameObject& root, UiManager& manager);
  static void BuildGameOverMenu(UiKit& kit, platform::GameObject& root, UiManager& manager);
  static void BuildGameCompleteMenu(UiKit& kit, platform::GameObject& root, UiManager& manager);
  static void BuildOptionsMenu(UiKit& kit, platform::GameObject& root, UiManager& manager);
  static void BuildPauseMenu(UiKit& kit, platform::GameObject& root, UiManager& manager);
  static void BuildLoadingMenu(UiKit& kit, platform::GameObject& root);
};

}  // namespace hoopcraft
