/*
 * Looks shared assets up by name and takes ownership of new ones, one per name.
 */
#include "platform/shared/asset_registry.h"

namespace hoopcraft::platform {

Asset* AssetRegistry::FindAny(std::string_view name) const {
  auto found = _assets.find(name);
  return found == _assets.end() ? nullptr : found->second.get();
}

void AssetRegistry::Adopt(std::string name, std::unique_ptr<Asset> asset) {
  if (_assets.contains(name)) {
    throw std::logic_error("shared asset '" + name + "' is created twice");
  }
  // Copied first, as the next line moves the name into the map.
  asset->_name = name;
  _assets.emplace(std::move(name), std::move(asset));
}

}  // namespace hoopcraft::platform
