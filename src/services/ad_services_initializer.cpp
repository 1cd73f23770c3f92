/*
 * Starts the services runtime on load unless it is already initialized, so loading this component
 * again does not repeat the start.
 */
#include "services/ad_services_initializer.h"

#include "platform/app/engine.h"
#include "platform/services/services_runtime.h"

namespace hoopcraft {

void AdServicesInitializer::OnLoad() {
  auto* runtime = GetEngine().Service<platform::ServicesRuntime>();
  if (runtime != nullptr && !runtime->IsInitialized()) runtime->Initialize();
}

}  // namespace hoopcraft
