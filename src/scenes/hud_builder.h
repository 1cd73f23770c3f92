#pragma once

#include <string>

#include "platform/app/engine.h"
#include "scenes/game_scene.h"

namespace hoopcraft {

// The heads-up display, on a canvas of its own drawn under the menus. The swipe mode's:
//
//   HUD                   Canvas (sortOrder kSortOrder)
//     PowerBar            PowerBar, CanvasGroup (alpha 0 until the first ball), RectTransform
//       background        the bar's rounded back
//       frame             its outline
//       body              the fill (Image, vertical fill from the bottom)
//       limit             the required-strength marker (anchored y 0 = the empty level)
//         line, pointer
//     Swiper              (instead of PowerBar, when asked for) Swiper
//       guide             shown while a gesture lasts
//     OnBoard             OnBoard: the "swipe up to shoot" hint
//       glow, hand, pill, label
//
// The tap mode's, when `playMode` is "tap" (no hint: the first tap of a level throws):
//
//   HUD
//     PowerMeter          across the lower screen
//       track, groove     the meter's back
//       mark              the line at power 50, the straight throw, with a notch over it
//       Sweep             PowerBarV3, whose first child is the marker
//         marker          follows `power`, from the left end (0) to the right end (100)
//
// Nothing in it stops presses: every press reaches the gesture code unless the menus take it.
// The indicator measures upward swipes (reverseDirection) and raises the catalogue's three
// gesture channels, the ones the shooter and the hint listen to.
class HudBuilder {
 public:
  static inline const std::string kRootName{"HUD"};
  // Under the menus' canvas (sort order 0), whichever is built first.
  static constexpr int kSortOrder = -1;

  enum class Indicator { PowerBar, Swiper };
  struct Options {
    Indicator indicator = Indicator::PowerBar;
  };

  HudBuilder() = delete;

  // Adds the HUD to the scene, after the courts.
  static void AddTo(GameScene& scene, Options options);
  static void AddTo(GameScene& scene) { AddTo(scene, Options{}); }
  // Builds the HUD's object tree with its components wired to the shared assets; it comes
  // alive with the scene step that calls this.
  static platform::GameObject& Build(platform::Engine& engine, const Options& options);
  static platform::GameObject& Build(platform::Engine& engine) { return Build(engine, Options{}); }
};

}  // namespace hoopcraft
