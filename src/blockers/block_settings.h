#pragma once

#include "blockers/block_types.h"
#include "blockers/count.h"

namespace hoopcraft::BlockRules {

// One rule of a rule set: after `requiredShootCount` results of `shootType` since the rule
// set's last obstacle action, an obstacle of kind `blocker` performs `blockCount` blocks,
// waiting `waitForNextBlock` seconds before each one after the first. With `loop` the rule
// applies again after its action instead of handing over to the next rule.
struct BlockSettings {
  ShootType shootType = ShootType::Success;
  Count requiredShootCount;
  BlockerType blocker = BlockerType::Human;
  Count blockCount;
  float waitForNextBlock = 1;
  bool loop = false;

  // Lets both counts draw afresh on their next cached read.
  void ClearCaches();
};

}  // namespace hoopcraft::BlockRules
