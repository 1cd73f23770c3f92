#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// The start of play in the swipe mode, where no shooter starts it: a tap on the prompt (the
// Button on the same object) enters "GameStarted".
class TapToPlay : public platform::ComponentOf<TapToPlay> {
 public:
  platform::Variable<std::string>* gameState = nullptr;

  void OnActivate() override;

  void HandleOnClick();
};

}  // namespace hoopcraft
