#pragma once

#include <string>

#include "blockers/block_manager_settings.h"
#include "platform/app/engine.h"
#include "scenes/content.h"

namespace hoopcraft {

// The obstacles of the courts and levels, from content:
//
//   CourtN
//     Turntable               HoopBlocker on a court with a turning hoop (HoopTurntable)
//     Defender                HumanBlocker on a court with a defender (DefenderBuilder)
//     LevelM                  LevelObstacles when the level names rule sets
//       Obstacles             BlockerManager: the level's rule sets against the level's
//                             counters, with the court's defender and turning hoop
//
// The rule sets are shared assets named "blockRuleSets/<name>", made the first time a scene
// needs them, so that their cached counts are shared by every level that names them and
// outlive scene reloads.
class ObstacleBuilder {
 public:
  static constexpr const char* kObstacles = "Obstacles";

  ObstacleBuilder() = delete;

  // After the court itself (CourtBuilder::Build).
  static void BuildCourt(platform::Engine& engine, platform::GameObject& court,
                         const Content::Court& content);
  // After the court's obstacles; nothing for a level without rule sets.
  static void BuildLevel(platform::Engine& engine, platform::GameObject& level,
                         platform::GameObject& court, const Content& content,
                         const Content::Level& rules);

  static std::string RuleSetAssetName(const std::string& name);
  // The rule set asset of that name, made from `content` if there is none yet.
  static BlockRules::BlockManagerSettings& RuleSet(platform::Engine& engine,
                                                   const std::string& name,
                                                   const Content::BlockRuleSet& content);
};

}  // namespace hoopcraft
