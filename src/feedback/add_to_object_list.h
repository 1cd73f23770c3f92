#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/value_list.h"

namespace hoopcraft::AssetConnectors {

// Keeps its own object in a shared list while the object is active.
class AddToObjectList : public platform::ComponentOf<AddToObjectList> {
 public:
  platform::ValueList<platform::ObjectRef>* list = nullptr;

  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace hoopcraft::AssetConnectors
