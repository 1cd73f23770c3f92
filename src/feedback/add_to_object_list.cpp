/*
 * Lists the owner's reference while it is active, checking first so that repeated activation
 * leaves a single entry.
 */
#include "feedback/add_to_object_list.h"

#include "platform/scene/game_object.h"

namespace hoopcraft::AssetConnectors {

void AddToObjectList::OnActivate() {
  const platform::ObjectRef self = Owner().Ref();
  if (!list->Contains(self)) list->Add(self);
}

void AddToObjectList::OnDeactivate() {
  list->Remove(Owner().Ref());
}

}  // namespace hoopcraft::AssetConnectors
