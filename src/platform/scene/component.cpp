/*
 * Reaches the transform and engine through the owner, so a component must be attached before these
 * getters are used, and stores subscriptions in two lists according to how long they last.
 */
#include "platform/scene/component.h"

#include "platform/app/engine.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {

Transform& Component::GetTransform() const {
  return _owner->GetTransform();
}

Engine& Component::GetEngine() const {
  return _owner->GetEngine();
}

void Component::UntilDeactivated(Subscription subscription) {
  _untilDeactivated.push_back(std::move(subscription));
}

void Component::UntilDestroyed(Subscription subscription) {
  _untilDestroyed.push_back(std::move(subscription));
}

}  // namespace hoopcraft::platform
