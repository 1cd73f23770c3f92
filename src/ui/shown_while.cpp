/*
 * Passes a boolean variable on to an object's active flag.
 */
#include "ui/shown_while.h"

#include "platform/scene/game_object.h"

namespace hoopcraft {

// Applies the value once but does not subscribe; OnActivate does that, with whichever condition is
// set by then.
void ShownWhile::Show(platform::GameObject& shown, platform::Variable<bool>* on) {
  target = shown.Ref();
  condition = on;
  Apply(on->Value());
}

void ShownWhile::OnActivate() {
  Apply(condition->Value());
  UntilDeactivated(condition->Observe([this](bool on) { Apply(on); }));
}

void ShownWhile::Apply(bool on) const {
  // A reference that no longer yields an object is skipped.
  if (platform::GameObject* shown = target.Get()) shown->SetActive(on);
}

}  // namespace hoopcraft
