/*
 * Assembles the game scene as a list of build steps and builds the courts in the middle one.
 * AddStage collects steps for either side, Steps joins them around BuildCourts, and Register hands
 * the result to the engine. BuildCourts makes the manager, then each court with its levels, and
 * links them by pointers from manager to zone to level. The components share counters, state and
 * channels through assets of the same name, so a throw counted by one can be read by another.
 */
#include "scenes/game_scene.h"

#include <glm/vec2.hpp>
#include <string>

#include "core/game_manager.h"
#include "core/level_log.h"
#include "core/level_settings.h"
#include "core/zone_settings.h"
#include "scenes/asset_wiring.h"
#include "scenes/court_builder.h"
#include "scenes/court_displays.h"
#include "scenes/court_effects.h"
#include "scenes/obstacle_builder.h"

namespace hoopcraft {
namespace {

using platform::GameObject;

// Field and asset names do not always agree: missedShootCountInOneLevel is bound to
// "missedShootCountInCurrentLevel", and the scored count likewise. The asset name is what matters,
// since WireLevelLog and WireLevel must reach the same variables.
void WireGameManager(GameManager& manager, const AssetWiring& wire) {
  manager.currentZone = wire.Variable<int32_t>("currentZone");
  manager.zonesList = wire.List<ZoneSettings*>("zonesList");
  manager.currentZoneLevel = wire.Variable<int32_t>("currentZoneLevel");
  manager.currentLevel = wire.Variable<int32_t>("currentLevel");
  manager.missedShootCountInOneLevel = wire.Variable<int32_t>("missedShootCountInCurrentLevel");
  manager.gameState = wire.Variable<std::string>("gameState");
  manager.scoredShootCount = wire.Variable<int32_t>("scoredShootCount");
  manager.scoredShootCountInOneLevel = wire.Variable<int32_t>("scoredShootCountInCurrentLevel");
  manager.missedShootCount = wire.Variable<int32_t>("missedShootCount");
  manager.allShootCount = wire.Variable<int32_t>("allShootCount");
  manager.allShootCountInOneLevel = wire.Variable<int32_t>("allShootCountInOneLevel");
  manager.currentScore = wire.Variable<int32_t>("currentScore");
  manager.allTimeArcadeShootPercentage = wire.Variable<int32_t>("allTimeArcadeShootPercentage");
  manager.currentGameShootPercentage = wire.Variable<int32_t>("currentGameShootPercentage");
  manager.isVibrationEnabled = wire.Variable<bool>("isVibrationEnabled");
  manager.onShoot = wire.Channel<GameObject*>("onShoot");
  manager.onScoredTheShot = wire.Channel<GameObject*>("onScoredTheShot");
  manager.onMissedTheShot = wire.Channel<GameObject*>("onMissedTheShot");
  manager.onNextLevelButtonClicked = wire.Channel<void>("onNextLevelButtonClicked");
  manager.onRestartLevelButtonClicked = wire.Channel<void>("onRestartLevelButtonClicked");
}

void WireLevelLog(LevelLog& log, const AssetWiring& wire) {
  log.gameState = wire.Variable<std::string>("gameState");
  log.currentZone = wire.Variable<int32_t>("currentZone");
  log.currentZoneLevel = wire.Variable<int32_t>("currentZoneLevel");
  log.zonesList = wire.List<ZoneSettings*>("zonesList");
  log.scoredShootCountInCurrentLevel = wire.Variable<int32_t>("scoredShootCountInCurrentLevel");
  log.missedShootCountInCurrentLevel = wire.Variable<int32_t>("missedShootCountInCurrentLevel");
  log.allShootCountInOneLevel = wire.Variable<int32_t>("allShootCountInOneLevel");
}

// The three rules are copied into each level, but the counters and channels are the same objects
// for every level. The counts therefore belong to whichever level is being played and are not kept
// per level.
void WireLevel(LevelSettings& level, const Content::Level& rules, const AssetWiring& wire) {
  level.requiredBasketCount = rules.requiredBasketCount;
  level.shouldScoreInARow = rules.shouldScoreInARow;
  level.maxFailedBasketCount = rules.maxFailedBasketCount;
  level.gameState = wire.Variable<std::string>("gameState");
  level.scoredShootCountInCurrentLevel = wire.Variable<int32_t>("scoredShootCountInCurrentLevel");
  level.missedShootCountInCurrentLevel = wire.Variable<int32_t>("missedShootCountInCurrentLevel");
  level.onScoredTheShot = wire.Channel<GameObject*>("onScoredTheShot");
  level.onMissedTheShot = wire.Channel<GameObject*>("onMissedTheShot");
}

}  // namespace

// The content is held as shared and const, so build steps can keep it alive without copying it and
// none can change it for the others.
GameScene::GameScene(Content content)
    : _content(std::make_shared<const Content>(std::move(content))) {}

// Steps of the same stage run in the order they were added.
void GameScene::AddStage(Stage stage, platform::SceneStep step) {
  (stage == Stage::BeforeCourts ? _beforeCourts : _afterCourts).push_back(std::move(step));
}

// Returns a snapshot: a step added after this call is not in the list that was returned. With two
// steps before and one after the courts, the list has four entries and the courts are the third.
std::vector<platform::SceneStep> GameScene::Steps() const {
  std::vector<platform::SceneStep> steps = _beforeCourts;
  // Captures the content pointer and not the scene, so the step stays valid even if the GameScene
  // is destroyed before the engine runs it.
  steps.push_back(
      [content = _content](platform::Engine& engine) { BuildCourts(engine, *content); });
  steps.insert(steps.end(), _afterCourts.begin(), _afterCourts.end());
  return steps;
}

// Call this after the last AddStage, because the engine receives the steps as they stand now.
void GameScene::Register(platform::Engine& engine) const {
  engine.RegisterScene(kName, Steps());
}

GameObject& GameScene::BuildCourts(platform::Engine& engine, const Content& content) {
  const AssetWiring wire(engine.Assets());
  GameObject& root = engine.CreateObject(kName);
  auto& manager = root.AddComponent<GameManager>();
  WireGameManager(manager, wire);
  WireLevelLog(root.AddComponent<LevelLog>(), wire);
  GameObject& courts = engine.CreateObject("Courts", &root);
  for (size_t i = 0; i < content.courts.size(); ++i) {
    const Content::Court& court = content.courts[i];
    // Court and level names count from 1. Other builders find these objects by paths such as
    // "Game/Courts/Court1/Level2", so the names and the nesting are part of the contract.
    GameObject& courtObject = engine.CreateObject("Court" + std::to_string(i + 1), &courts);
    auto& zone = courtObject.AddComponent<ZoneSettings>();
    zone.name = court.name;
    CourtBuilder::Build(engine, courtObject, court, content.shooter, content.tapShooter);
    CourtEffects::Add(engine, courtObject, court, content.effects);
    ObstacleBuilder::BuildCourt(engine, courtObject, court);
    CourtDisplays::Build(engine, courtObject, court, content);
    // Levels come after the court's own parts, so those already exist when BuildLevel is given the
    // court object along with the level.
    for (size_t j = 0; j < court.levels.size(); ++j) {
      GameObject& levelObject = engine.CreateObject("Level" + std::to_string(j + 1), &courtObject);
      auto& level = levelObject.AddComponent<LevelSettings>();
      WireLevel(level, court.levels[j], wire);
      ObstacleBuilder::BuildLevel(engine, levelObject, courtObject, content, court.levels[j]);
      // The zone keeps a plain pointer to the component, which must stay where it is for as long
      // as the zone uses it. Pushing in content order keeps levels[0] as Level1; a court without
      // levels leaves the list empty.
      zone.levels.push_back(&level);
    }
    // Zones follow the order of content.courts, so an index into one fits the other.
    manager.zones.push_back(&zone);
  }
  return root;
}

}  // namespace hoopcraft
