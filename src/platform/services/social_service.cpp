/*
 * Runs the init callback at once, passes the engine's pause changes on as visibility, and writes
 * activations to the journal.
 */
#include "platform/services/social_service.h"

#include <nlohmann/json.hpp>

#include "platform/services/analytics_journal.h"

namespace hoopcraft::platform {

void SocialService::Init(InitComplete onInitComplete, Visibility onGameVisibility) {
  if (_initialized) return;
  _initialized = true;
  if (onGameVisibility) {
    // The signal says paused, the callback wants shown, hence the negation.
    _appPause = _engine.AppPauseChanged().Observe(
        [visibility = std::move(onGameVisibility)](bool paused) { visibility(!paused); });
  }
  if (onInitComplete) onInitComplete();
}

void SocialService::ActivateApp() {
  _journal.Write({{"event", "activation"}});
}

}  // namespace hoopcraft::platform
