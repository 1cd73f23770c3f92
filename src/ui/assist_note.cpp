/*
 * Activation works out the text once and takes an empty one as the sign to hide the note; later
 * changes of mode or assist show at the next activation.
 */
#include "ui/assist_note.h"

#include "core/constants/play_mode.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {

std::string AssistNote::Note() const {
  if (playMode->Value() == Constants::PlayMode::Tap) {
    return isSlowSweep->Value() ? kSlowSweepText : std::string();
  }
  return isLongSwipe->Value() ? kLongSwipeText : std::string();
}

void AssistNote::OnActivate() {
  const std::string shown = Note();
  text->text = shown;
  note->SetActive(!shown.empty());
}

}  // namespace hoopcraft
