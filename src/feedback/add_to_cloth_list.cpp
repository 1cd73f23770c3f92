/*
 * Looks the net up once on load, then lists and unlists that same pointer as the object is
 * switched on and off.
 */
#include "feedback/add_to_cloth_list.h"

#include <stdexcept>

#include "platform/physics/cloth_net.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::AssetConnectors {

void AddToClothList::OnLoad() {
  _cloth = Owner().GetComponent<platform::ClothNet>();
  if (_cloth == nullptr) {
    throw std::logic_error("AddToClothList on '" + Owner().Path() + "' finds no net on its object");
  }
}

void AddToClothList::OnActivate() {
  // The check keeps a net from being listed twice.
  if (!list->Contains(_cloth)) list->Add(_cloth);
}

void AddToClothList::OnDeactivate() {
  list->Remove(_cloth);
}

}  // namespace hoopcraft::AssetConnectors
