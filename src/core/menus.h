#pragma once

namespace hoopcraft {

// The panels of the menu flow, as UiManager numbers them. The loading panel is the only one
// that ShowMenu never switches: it lies over the others.
enum class Menus {
  MainMenu = 0,
  GameOverMenu = 1,
  GameCompleteMenu = 2,
  OptionsMenu = 3,
  PauseMenu = 4,
  LoadingMenu = 5,
};

}  // namespace hoopcraft
