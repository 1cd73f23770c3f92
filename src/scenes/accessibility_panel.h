#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/game_object.h"

namespace hoopcraft {

class UiKit;
class UiManager;

namespace platform {
class Button;
}

// The options' Accessibility page and what it drives:
//
//   OptionsMenu
//     AccessibilityLink     a row of the settings card (Button): opens the page
//     Accessibility         the page, over the settings card (CanvasGroup, FocusScope;
//                           inactive until opened)
//       LeftHand, ReducedMotion, ColourSafe, SlowSweep, LongSwipe, OneSwitch
//         Toggle            switch rows in the settings' look (Track/Off shown while off)
//       TextSize            Label and three toggles, 100, 125 and 150 (Lit shown while on),
//                           exactly one of them on
//       Back                closes the page (main button, Esc)
//   UI (the root)           AccessibilitySettings (restores, shows and saves the choices),
//                           CanvasTextSize, ReducedMotion
class AccessibilityPanel {
 public:
  AccessibilityPanel() = delete;

  // The settings card's size and centre, which the page covers.
  static constexpr glm::vec2 kCardSize{900, 1700};
  static constexpr float kCardCentreY = -70;

  // The link row on the options panel, under `top` (which moves under it).
  static platform::Button& AddLink(UiKit& kit, platform::GameObject& options, float& top);
  // The page the link opens, over everything built on the options panel before it; the
  // choices' component and the text size on `root`.
  static void AddPage(UiKit& kit, platform::GameObject& root, platform::GameObject& options,
                      UiManager& manager, platform::Button& link);
};

}  // namespace hoopcraft
