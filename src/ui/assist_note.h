#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

// Tells on a level's end which assist the level was played with: in the tap mode the slower
// sweep, in the swipe mode the longer swipe. Each time its object becomes active (the panel
// opens) it shows `note` with the assist's name in `text` when the mode in play has its assist
// on, and hides it otherwise.
class AssistNote : public platform::ComponentOf<AssistNote> {
 public:
  static inline const std::string kSlowSweepText{"ASSIST ON: SLOWER SWEEP"};
  static inline const std::string kLongSwipeText{"ASSIST ON: LONGER SWIPE"};

  platform::Variable<std::string>* playMode = nullptr;
  platform::Variable<bool>* isSlowSweep = nullptr;
  platform::Variable<bool>* isLongSwipe = nullptr;
  platform::GameObject* note = nullptr;
  platform::TextLabel* text = nullptr;

  void OnActivate() override;

  // The note for the mode in play, or nothing when its assist is off.
  std::string Note() const;
};

}  // namespace hoopcraft
