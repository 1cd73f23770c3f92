/*
 * Copies the cached draws of the block rules out to a flat list and puts them back. Take notes
 * each draw with its rule set's name, the rule's index and which of the rule's two counts it
 * belongs to; Restore finds the same count again by those three.
 */
#include "app/drawn_counts.h"

#include "blockers/block_manager_settings.h"

namespace hoopcraft {

std::vector<Replay::DrawnCount> DrawnCounts::Take(const platform::AssetRegistry& assets) {
  std::vector<Replay::DrawnCount> counts;
  for (const auto& [name, asset] : assets.All()) {
    const auto* set = dynamic_cast<const BlockRules::BlockManagerSettings*>(asset.get());
    if (set == nullptr) continue;
    for (size_t rule = 0; rule < set->settings.size(); ++rule) {
      const BlockRules::BlockSettings& settings = set->settings[rule];
      for (const bool blockCount : {false, true}) {
        const BlockRules::Count& count =
            blockCount ? settings.blockCount : settings.requiredShootCount;
        // A negative cache means nothing was drawn. One drawn value is enough to keep the entry: 3
        // and -1 are both stored as they are.
        if (count.CachedInt() < 0 && count.CachedFloat() < 0) continue;
        counts.push_back({name, static_cast<uint32_t>(rule), blockCount, count.CachedInt(),
                          count.CachedFloat()});
      }
    }
  }
  return counts;
}

void DrawnCounts::Restore(platform::AssetRegistry& assets,
                          const std::vector<Replay::DrawnCount>& counts) {
  for (const auto& [name, asset] : assets.All()) {
    // The list holds drawn counts only, so a draw missing from it would survive from earlier play
    // unless all were cleared first.
    if (auto* set = dynamic_cast<BlockRules::BlockManagerSettings*>(asset.get())) {
      for (BlockRules::BlockSettings& rule : set->settings) rule.ClearCaches();
    }
  }
  for (const Replay::DrawnCount& drawn : counts) {
    auto* set = assets.Find<BlockRules::BlockManagerSettings>(drawn.ruleSet);
    // An entry whose set or rule index does not exist in these assets is passed over.
    if (set == nullptr || drawn.rule >= set->settings.size()) continue;
    BlockRules::BlockSettings& rule = set->settings[drawn.rule];
    (drawn.blockCount ? rule.blockCount : rule.requiredShootCount)
        .SetCaches(drawn.cachedInt, drawn.cachedFloat);
  }
}

}  // namespace hoopcraft
