/*
 * Resolves the object's first collider to a sphere once on load, so that activation and
 * deactivation can list and unlist that pointer without checking it again.
 */
#include "feedback/add_to_sphere_collider_list.h"

#include <stdexcept>

#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::AssetConnectors {

void AddToSphereColliderList::OnLoad() {
  auto* first = Owner().GetComponent<platform::Collider>();
  _collider = dynamic_cast<platform::SphereCollider*>(first);
  // The cast gives null for a missing collider too, so that case is tested first to report the
  // right cause.
  if (first == nullptr) {
    throw std::logic_error("AddToSphereColliderList on '" + Owner().Path() +
                           "' finds no collider on its object");
  }
  if (_collider == nullptr) {
    throw std::logic_error("AddToSphereColliderList on '" + Owner().Path() +
                           "': its first collider is not a sphere, and the nets take spheres only");
  }
}

void AddToSphereColliderList::OnActivate() {
  if (!list->Contains(_collider)) list->Add(_collider);
}

void AddToSphereColliderList::OnDeactivate() {
  list->Remove(_collider);
}

}  // namespace hoopcraft::AssetConnectors
