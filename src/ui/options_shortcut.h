#pragma once

#include "platform/scene/component.h"

namespace hoopcraft {

class UiManager;

// Esc on the desktop (a phone's back key) does what the main menu's options button does, and
// only while that button is on screen: from a level-end panel it would send a lost or won
// level back into play.
//
// Service used: platform::Pointer (nothing happens without it).
class OptionsShortcut : public platform::ComponentOf<OptionsShortcut> {
 public:
  UiManager* uiManager = nullptr;

  void OnUpdate() override;
};

}  // namespace hoopcraft
