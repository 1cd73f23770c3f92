/*
 * Requests the remote configuration on load and copies its advert settings into static values,
 * which AdManager reads without holding a reference to this component. Only a response of remote
 * origin changes them; the other origins just log.
 */
#include "services/remote_config_manager.h"

#include "platform/app/engine.h"
#include "platform/services/remote_config_service.h"

namespace hoopcraft {

using platform::ConfigOrigin;
using platform::RemoteConfigService;

void RemoteConfigManager::OnLoad() {
  auto* service = GetEngine().Service<RemoteConfigService>();
  if (service == nullptr) return;
  // Registered before the fetch starts, so that even an immediate completion is heard.
  service->FetchCompleted().Register(this, &RemoteConfigManager::ApplyRemoteSettings);
  service->FetchConfigs(UserAttributes{}.Fields(), AppAttributes{}.Fields());
}

void RemoteConfigManager::OnDestroy() {
  if (auto* service = GetEngine().Service<RemoteConfigService>()) {
    service->FetchCompleted().Unregister(this, &RemoteConfigManager::ApplyRemoteSettings);
  }
}

void RemoteConfigManager::ApplyRemoteSettings(const platform::ConfigResponse& response) {
  platform::Logger& log = GetEngine().Log();
  switch (response.origin) {
    case ConfigOrigin::Remote: {
      const auto& service = *GetEngine().Service<RemoteConfigService>();
      ShowAdPerXGame = service.GetInt(kShowAdPerXGameKey, 0);
      RemoteAdCooldownSeconds.reset();
      // The key is tested first because GetInt's fallback of 0 would look like a remote order to
      // switch the cooldown off, overriding AdManager's own setting.
      if (service.HasKey(kAdCooldownKey)) {
        RemoteAdCooldownSeconds = service.GetInt(kAdCooldownKey, 0);
      }
      break;
    }
    case ConfigOrigin::Cached:
      log.Info("No settings loaded this session; using cached values from a previous session.");
      break;
    case ConfigOrigin::Default:
      log.Info("No settings loaded this session; using default values.");
      break;
  }
}

}  // namespace hoopcraft
