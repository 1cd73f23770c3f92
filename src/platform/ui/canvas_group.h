#pragma once

#include "platform/scene/component.h"

namespace hoopcraft::platform {

// Settings for a whole UI subtree, multiplied (alpha) or combined (flags) with those of
// enclosing groups. An element whose combined alpha is 0 cannot be seen and so cannot be
// pressed either: presses go through it to whatever lies below.
class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  float alpha = 1;
  // Off: the controls inside show their disabled look and ignore presses (presses on them are
  // still taken by the UI).
  bool interactable = true;
  // Off: presses go through the subtree as if it were not there.
  bool blocksRaycasts = true;
};

}  // namespace hoopcraft::platform
