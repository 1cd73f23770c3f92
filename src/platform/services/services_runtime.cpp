/*
 * Starts each carried service that is not yet running: those that joined before Initialize start
 * in joining order, later ones as they join.
 */
#include "platform/services/services_runtime.h"

#include <nlohmann/json.hpp>

namespace hoopcraft::platform {

void ServicesRuntime::Carry(Carried& service) {
  _services.push_back(&service);
  if (_initialized && !service.IsRunning()) service.StartService();
}

void ServicesRuntime::Initialize() {
  if (_initialized) return;
  _initialized = true;
  std::vector<std::string_view> names;
  for (Carried* service : _services) {
    names.push_back(service->ServiceName());
    // A service started earlier on its own is still named in the log, but not started again.
    if (!service->IsRunning()) service->StartService();
  }
  _engine.Log().Info(
      "services runtime started: {}",
      names.empty() ? std::string("no services") : fmt::format("{}", fmt::join(names, ", ")));
  _engine.Events().Record("services", {{"runtime", "initialised"}, {"services", names}});
}

}  // namespace hoopcraft::platform
