#pragma once

#include <string>

#include "platform/app/engine.h"
#include "scenes/content.h"

namespace hoopcraft {

// The start-up scene ("Startup"): the splash that the windowed game opens with while the game
// scene loads behind it.
//
//   Splash           Canvas (over the game's screens), CanvasGroup, SplashLoader
//     Background     the dark field the panels appear on
//     Title          CanvasGroup: the Hoopcraft title over a ball
//     Tip            CanvasGroup: how to throw
//     Tour           CanvasGroup: how many courts and levels the content holds
//     Progress       Slider (Background, Fill): the load
//
// The three panels fade in one after another and stay, each in its own band of the screen.
class StartupScene {
 public:
  static inline const std::string kName{"Startup"};
  static inline const std::string kRootName{"Splash"};

  static void Register(platform::Engine& engine, const Content& content);
  static platform::GameObject& Build(platform::Engine& engine, const Content& content);
};

}  // namespace hoopcraft
