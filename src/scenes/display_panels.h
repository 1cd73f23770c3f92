#pragma once

#include "platform/scene/game_object.h"

namespace hoopcraft {

class MainMenu;
class UiKit;

// The progress and score displays of the menus' panels:
//
//   MainMenu
//     CourtName      at a court's first level, the court's name on a tab over the level
//     Goal/Text      LevelGoal: "Score 3 in a row · 5 misses allowed"
//     Zone           the court's picture (Current), its level row (Levels: ZoneProgress,
//                    IconRow; Level1 … Level7 hold the icons) and the next court's (Next)
//     Baskets        LevelProgress; Score: IconRow, Basket1 … Basket10 hold the icons
//     MissesLeft     the misses still allowed (MainMenu's ball count group): a heart, Count
//   GameOverMenu
//     Stats          Score (CurrentScore), Level and AllTime (ShootingStats), each a value
//                    under its caption
//   PauseMenu
//     Level          LevelText: "LEVEL {0}"
class DisplayPanels {
 public:
  DisplayPanels() = delete;

  // Builds the main menu's rows and wires `menu`'s remaining-miss fields and the rows'
  // components to the shared assets.
  static void MainMenuRows(UiKit& kit, platform::GameObject& panel, MainMenu& menu);
  static void GameOverStats(UiKit& kit, platform::GameObject& panel);
  static void PauseLevel(UiKit& kit, platform::GameObject& panel);
};

}  // namespace hoopcraft
