/*
 * Drops both counts' caches together, so a repeated rule draws anew.
 */
#include "blockers/block_settings.h"

namespace hoopcraft::BlockRules {

void BlockSettings::ClearCaches() {
  requiredShootCount.ClearCaches();
  blockCount.ClearCaches();
}

}  // namespace hoopcraft::BlockRules
