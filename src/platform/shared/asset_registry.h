#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/shared/asset.h"

namespace hoopcraft::platform {

// Owns every shared asset by name, for the whole run, so that content, tests and the automation
// console can reach them.
class AssetRegistry {
 public:
  // Creates an asset; a second asset with the same name is a setup error.
  template <class A, class... CtorArgs>
  A& Create(std::string name, CtorArgs&&... args) {
    auto asset = std::make_unique<A>(std::forward<CtorArgs>(args)...);
    A& ref = *asset;
    Adopt(std::move(name), std::move(asset));
    return ref;
  }

  // The asset of that name and kind, or nullptr.
  template <class A>
  A* Find(std::string_view name) const {
    return dynamic_cast<A*>(FindAny(name));
  }

  // The asset of that name and kind; a missing or mistyped asset is a setup error.
  template <class A>
  A& Get(std::string_view name) const {
    if (A* asset = Find<A>(name)) return *asset;
    throw std::logic_error("no shared asset '" + std::string(name) + "' of the requested kind");
  }

  Asset* FindAny(std::string_view name) const;
  const std::map<std::string, std::unique_ptr<Asset>, std::less<>>& All() const { return _assets; }

 private:
  void Adopt(std::string name, std::unique_ptr<Asset> asset);

  std::map<std::string, std::unique_ptr<Asset>, std::less<>> _assets;
};

}  // namespace hoopcraft::platform
