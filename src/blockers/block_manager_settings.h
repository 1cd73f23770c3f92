#pragma once

#include <vector>

#include "blockers/block_settings.h"
#include "platform/shared/asset.h"

namespace hoopcraft::BlockRules {

// A rule set: its rules, applied one after another. It is a shared asset, so that every level
// that names it reads the same rules and the same cached counts, and it outlives scene
// reloads; only the counts' caches change at run time.
class BlockManagerSettings : public platform::Asset {
 public:
  BlockManagerSettings() = default;
  BlockManagerSettings(bool loopAllRules, std::vector<BlockSettings> rules)
      : loopAll(loopAllRules), settings(std::move(rules)) {}

  // After the last rule has completed, start again at the first.
  bool loopAll = false;
  std::vector<BlockSettings> settings;
};

}  // namespace hoopcraft::BlockRules
