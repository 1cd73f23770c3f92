/*
 * Builds the blocking side of a court and its levels from content. BuildCourt makes the objects
 * that can block, and BuildLevel later looks them up by name and hands their components to a
 * BlockerManager with the shot counters and rule sets. RuleSet keeps one asset per rule set name,
 * so levels naming the same set point at the same object.
 */
#include "scenes/obstacle_builder.h"

#include <stdexcept>

#include "blockers/blocker_manager.h"
#include "blockers/hoop_blocker.h"
#include "blockers/human_blocker.h"
#include "platform/app/build_flags.h"
#include "scenes/asset_wiring.h"
#include "scenes/defender_builder.h"
#include "scenes/hoop_turntable.h"
#include "scenes/level_obstacles.h"

namespace hoopcraft {

using platform::GameObject;

void ObstacleBuilder::BuildCourt(platform::Engine& engine, GameObject& court,
                                 const Content::Court& content) {
  HoopTurntable::AddTurning(engine, court, content);
  DefenderBuilder::Build(engine, court, content);
}

void ObstacleBuilder::BuildLevel(platform::Engine& engine, GameObject& level, GameObject& court,
                                 const Content& content, const Content::Level& rules) {
  // Leaves early, before anything is created, so such a level gets neither the Obstacles object
  // nor LevelObstacles.
  if (rules.blockRuleSets.empty()) return;
  const AssetWiring wire(engine.Assets());
  GameObject& obstacles = engine.CreateObject(kObstacles, &level);
  auto& manager = obstacles.AddComponent<BlockerManager>();
  // The diagnostic lines are for development builds; a player's log stays quiet.
  manager.debug = platform::kDevelopmentBuild;
  // The level's counters: every level, and every retry of one, counts from nothing.
  manager.allShootCount = wire.Variable<int32_t>("allShootCountInOneLevel");
  manager.scoredShootCount = wire.Variable<int32_t>("scoredShootCountInCurrentLevel");
  manager.missedShootCount = wire.Variable<int32_t>("missedShootCountInCurrentLevel");
  // The court's children are searched by name, so BuildCourt must have run first. A court without
  // a defender, or one whose defender has no HumanBlocker, leaves the list empty.
  if (GameObject* defender = court.FindChild(DefenderBuilder::kName)) {
    if (auto* blocker = defender->GetComponent<HumanBlocker>()) {
      manager.humanBlockers.push_back(blocker);
    }
  }
  if (GameObject* turntable = court.FindChild(HoopTurntable::kName)) {
    if (auto* blocker = turntable->GetComponent<HoopBlocker>()) {
      manager.hoopBlockers.push_back(blocker);
    }
  }
  // Sets are added in the order the level lists them, and a name listed twice adds the same
  // pointer twice. An unknown name stops the build with an exception.
  for (const std::string& name : rules.blockRuleSets) {
    const auto found = content.blockRuleSets.find(name);
    if (found == content.blockRuleSets.end()) {
      throw std::logic_error("level '" + level.Path() + "' names no rule set '" + name + "'");
    }
    manager.blockManagerSettings.push_back(&RuleSet(engine, name, found->second));
  }
  auto& restart = level.AddComponent<LevelObstacles>();
  restart.gameState = wire.Variable<std::string>("gameState");
  restart.obstacles = obstacles.Ref();
}

std::string ObstacleBuilder::RuleSetAssetName(const std::string& name) {
  return "blockRuleSets/" + name;
}

BlockRules::BlockManagerSettings& ObstacleBuilder::RuleSet(platform::Engine& engine,
                                                           const std::string& name,
                                                           const Content::BlockRuleSet& content) {
  const std::string assetName = RuleSetAssetName(name);
  platform::AssetRegistry& assets = engine.Assets();
  // The first call for a name fixes its contents: when the asset exists, `content` is ignored,
  // even if it differs.
  if (auto* existing = assets.Find<BlockRules::BlockManagerSettings>(assetName)) return *existing;
  return assets.Create<BlockRules::BlockManagerSettings>(assetName, content.loopAll,
                                                         content.settings);
}

}  // namespace hoopcraft
