#pragma once

#include <cstdint>
#include <optional>

#include "platform/scene/component.h"
#include "platform/services/web_address.h"

namespace hoopcraft {

namespace platform {
struct ConfigResponse;
}

// Fetches the remote configuration when first loaded and publishes how many finished games
// come between two adverts. The threshold is readable before and during the fetch: it is 2
// until a remote document sets it, and a remote document without the key sets 0.
//
// Also published, beyond the threshold: the advert cooldown of the remote document's
// "AD_COOLDOWN_SECONDS" (AdManager uses it in place of its own setting); a remote document
// without it hands the cooldown back to that setting.
//
// Service used: platform::RemoteConfigService (without it nothing is fetched).
class RemoteConfigManager : public platform::ComponentOf<RemoteConfigManager> {
 public:
  // The records sent with the request: the game sends no attributes.
  struct UserAttributes {
    platform::WebAddress::Query Fields() const { return {}; }
  };
  struct AppAttributes {
    platform::WebAddress::Query Fields() const { return {}; }
  };

  static constexpr const char* kShowAdPerXGameKey = "SHOW_AD_PER_X_GAME";
  static constexpr const char* kAdCooldownKey = "AD_COOLDOWN_SECONDS";

  static inline int32_t ShowAdPerXGame = 2;
  static inline std::optional<int32_t> RemoteAdCooldownSeconds;

  void OnLoad() override;
  void OnDestroy() override;

  void ApplyRemoteSettings(const platform::ConfigResponse& response);
};

}  // namespace hoopcraft
