#pragma once

#include "platform/scene/component.h"

namespace hoopcraft {

// Makes sure the services runtime that carries the advert service is up, when first loaded.
//
// Service used: platform::ServicesRuntime (nothing happens without it).
class AdServicesInitializer : public platform::ComponentOf<AdServicesInitializer> {
 public:
  void OnLoad() override;
};

}  // namespace hoopcraft
