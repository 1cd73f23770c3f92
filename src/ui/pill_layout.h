#pragma once

#include "platform/scene/component.h"

namespace hoopcraft {

namespace platform {
class RectTransform;
class TextLabel;
}  // namespace platform

// Keeps a pill's icon and label centred together, as one line, whatever size the label is
// drawn at (the player's text size may make it larger) and whatever it says. The label's
// rectangle spans the pill from `margin` + the icon's width + `gap` to `margin` from the right
// end, and is moved sideways, with the icon, by how much room the drawn text leaves; the pair
// never comes nearer an end than `margin`.
class PillLayout : public platform::ComponentOf<PillLayout> {
 public:
  platform::RectTransform* icon = nullptr;
  platform::TextLabel* label = nullptr;
  float margin = 0;
  float gap = 0;

  void OnLoad() override;
  void OnActivate() override;
  void OnUpdate() override;
  // Lays the pair out for the text as drawn now.
  void Arrange();

 private:
  float _arrangedWidth = -1;
  // The label's offset as built, with the pair against the left margin.
  float _labelStart = 0;
};

}  // namespace hoopcraft
