#pragma once

#include <vector>

#include "app/replay.h"
#include "platform/shared/asset_registry.h"

namespace hoopcraft {

// The draws of the obstacle rules' counts that a run holds at a moment (they stay cached for
// the whole run, across levels: BlockRules::Count): what a level's replay must start with for
// its obstacles to act as they did.
class DrawnCounts {
 public:
  DrawnCounts() = delete;

  // Every cached draw of every rule set, in the order of their names.
  static std::vector<Replay::DrawnCount> Take(const platform::AssetRegistry& assets);
  // Sets the rule sets' caches to `counts`, and clears every other.
  static void Restore(platform::AssetRegistry& assets,
                      const std::vector<Replay::DrawnCount>& counts);
};

}  // namespace hoopcraft
