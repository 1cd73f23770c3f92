/*
 * Answers whether a control can be used and whether a press can reach it, and picks its tint. Both
 * checks resolve the element afresh, so changes in enclosing groups count at once.
 */
#include "platform/ui/selectable.h"

#include "platform/scene/game_object.h"
#include "platform/ui/ui_walk.h"

namespace hoopcraft::platform {
namespace {

constexpr float kInvisible = 0.001f;

}  // namespace

bool Selectable::IsInteractable() const {
  if (!interactable || !IsActive() || !Owner().ActiveInHierarchy()) return false;
  const std::optional<UiElement> element = UiWalk::Resolve(Owner());
  return element && element->interactable;
}

// Ignores the interactable flags: a disabled control can still be reachable.
bool Selectable::IsReachable() const {
  if (!IsActive() || !Owner().ActiveInHierarchy()) return false;
  const std::optional<UiElement> element = UiWalk::Resolve(Owner());
  return element && element->blocksRaycasts && element->alpha > kInvisible;
}

glm::vec4 Selectable::TintFor(bool usable) const {
  // Disabled wins over pressed, so a control switched off in mid-press shows its disabled look.
  if (!usable) return disabledTint;
  return _pressed ? pressedTint : glm::vec4(1);
}

}  // namespace hoopcraft::platform
