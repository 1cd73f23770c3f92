#pragma once

#include <string>

namespace hoopcraft::platform {

// Base of every shared asset (variable, constant, channel, list). Assets live in the registry
// for the whole run and outlive every scene.
class Asset {
 public:
  Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;
  virtual ~Asset() = default;

  const std::string& Name() const { return _name; }

 private:
  friend class AssetRegistry;
  std::string _name;
};

}  // namespace hoopcraft::platform
