#pragma once

#include "platform/app/engine.h"
#include "scenes/content.h"

namespace hoopcraft {

class GameScene;

// The game scene's service objects, built after the courts and the screens, so that the
// advert manager hears a finished game after the game manager has acted on it:
//
//   AdManager       AdManager (kept across scene loads; a reloaded scene's copy goes at once)
//   Services        RemoteConfigManager, AdServicesInitializer, Analytics
class ServicesBuilder {
 public:
  static void AddTo(GameScene& scene);
  static void Build(platform::Engine& engine, const Content::Services& settings);
};

}  // namespace hoopcraft
