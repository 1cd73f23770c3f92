#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// Sizes the text of its object's Canvas by the player's choice: the canvas's text scale is
// `textSizePercent` / 100, from activation on and at every change.
class CanvasTextSize : public platform::ComponentOf<CanvasTextSize> {
 public:
  platform::Variable<int32_t>* textSizePercent = nullptr;

  // The object has no Canvas: a set-up error (std::logic_error).
  void OnActivate() override;

 private:
  void Apply(int32_t percent);
};

}  // namespace hoopcraft
