#pragma once

#include "platform/scene/component.h"
#include "platform/shared/value_list.h"

namespace hoopcraft::platform {
class SphereCollider;
}

namespace hoopcraft::AssetConnectors {

// Keeps the first collider of its own object in a shared list while the object is active: the
// balls in play, oldest first, which the shooters hand to the nets.
class AddToSphereColliderList : public platform::ComponentOf<AddToSphereColliderList> {
 public:
  platform::ValueList<platform::SphereCollider*>* list = nullptr;

  // The nets collide with spheres only: an object whose first collider is missing or of another
  // shape is a set-up error (std::logic_error), found when the object first comes alive rather
  // than at the throw that would need it.
  void OnLoad() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  platform::SphereCollider* _collider = nullptr;
};

}  // namespace hoopcraft::AssetConnectors
