#pragma once

#include "platform/scene/component.h"
#include "platform/shared/value_list.h"

namespace hoopcraft::platform {
class ClothNet;
}

namespace hoopcraft::AssetConnectors {

// Keeps the net on its own object in a shared list while the object is active, so that the
// shooters can hand every net the balls it must collide with.
class AddToClothList : public platform::ComponentOf<AddToClothList> {
 public:
  platform::ValueList<platform::ClothNet*>* list = nullptr;

  // A missing net on the object is a set-up error (std::logic_error).
  void OnLoad() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  platform::ClothNet* _cloth = nullptr;
};

}  // namespace hoopcraft::AssetConnectors
