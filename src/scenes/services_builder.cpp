/*
 * Sets up the advert, remote config and analytics components of the game scene. AddTo registers
 * the work as a stage, and Build then creates the objects and connects them by name to shared
 * channels and variables. The two shot counters are the ones the level's BlockerManager is wired
 * to, so the names must match on both sides.
 */
#include "scenes/services_builder.h"

#include "scenes/asset_wiring.h"
#include "scenes/game_scene.h"
#include "services/ad_manager.h"
#include "services/ad_services_initializer.h"
#include "services/analytics.h"
#include "services/remote_config_manager.h"

namespace hoopcraft {

void ServicesBuilder::AddTo(GameScene& scene) {
  // The capture copies the service settings, so the stage needs neither the scene nor its content
  // when it runs.
  scene.AddStage(GameScene::Stage::AfterCourts,
                 [settings = scene.GetContent().services](platform::Engine& engine) {
                   Build(engine, settings);
                 });
}

void ServicesBuilder::Build(platform::Engine& engine, const Content::Services& settings) {
  const AssetWiring wire(engine.Assets());
  auto& ads = engine.CreateObject("AdManager").AddComponent<AdManager>();
  ads.onRestartLevelButtonClicked = wire.Channel<void>("onRestartLevelButtonClicked");
  ads.onNextLevelButtonClicked = wire.Channel<void>("onNextLevelButtonClicked");
  ads.onGameQuit = wire.Channel<void>("onGameQuit");
  ads.adCooldownSeconds = settings.adCooldownSeconds;

  platform::GameObject& services = engine.CreateObject("Services");
  services.AddComponent<RemoteConfigManager>();
  services.AddComponent<AdServicesInitializer>();
  auto& analytics = services.AddComponent<Analytics>();
  analytics.gameState = wire.Variable<std::string>("gameState");
  analytics.currentLevel = wire.Variable<int32_t>("currentLevel");
  analytics.scoredShootCountInCurrentLevel =
      wire.Variable<int32_t>("scoredShootCountInCurrentLevel");
  analytics.missedShootCountInCurrentLevel =
      wire.Variable<int32_t>("missedShootCountInCurrentLevel");
}

}  // namespace hoopcraft
