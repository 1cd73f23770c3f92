#pragma once

#include <string_view>

#include "platform/shared/asset_registry.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// What the scene editor did: fills a component's asset fields from the registry by catalogue
// name. A missing name or a kind other than the field's is a setup error (std::logic_error).
class AssetWiring {
 public:
  explicit AssetWiring(platform::AssetRegistry& assets) : _assets(assets) {}

  template <class T>
  platform::Variable<T>* Variable(std::string_view name) const {
    return &_assets.Get<platform::Variable<T>>(name);
  }
  template <class T>
  platform::Constant<T>* Constant(std::string_view name) const {
    return &_assets.Get<platform::Constant<T>>(name);
  }
  template <class T>
  platform::EventChannel<T>* Channel(std::string_view name) const {
    return &_assets.Get<platform::EventChannel<T>>(name);
  }
  template <class T>
  platform::ValueList<T>* List(std::string_view name) const {
    return &_assets.Get<platform::ValueList<T>>(name);
  }

 private:
  platform::AssetRegistry& _assets;
};

}  // namespace hoopcraft
