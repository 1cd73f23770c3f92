#pragma once

#include <cstdint>

#include "blockers/block_types.h"

namespace hoopcraft::platform {
class Random;
}

namespace hoopcraft::BlockRules {

// A number of a rule: fixed, or drawn from `min` … `max` (both included). The last result of
// each kind of read is cached, so that a drawn requirement or block count stays the same on
// every cached read until ClearCaches(). A negative value counts as no cache at all, so a
// count whose results can be negative draws again on every read.
//
// The caches live only in memory, in the rule set the count belongs to: every reader of that
// rule set shares them, for the whole run.
struct Count {
  CountType type = CountType::Fixed;
  int32_t value = 1;
  int32_t min = 1;
  int32_t max = 5;

  // With `cached`, the cached result when there is one; otherwise a new one (a draw for a
  // random count, `value` for a fixed one), which then becomes the cached result.
  int32_t GetIntValue(bool cached, platform::Random& random);
  // The same for a float result, drawn from the range as floats, with a cache of its own.
  float GetFloatValue(bool cached, platform::Random& random);
  void ClearCaches();

  int32_t CachedInt() const { return _cachedRandomInt; }
  float CachedFloat() const { return _cachedRandomFloat; }
  // Both caches as another run had them (a replay starting its level where the run stood).
  void SetCaches(int32_t cachedInt, float cachedFloat) {
    _cachedRandomInt = cachedInt;
    _cachedRandomFloat = cachedFloat;
  }

 private:
  int32_t _cachedRandomInt = -1;
  float _cachedRandomFloat = -1;
};

}  // namespace hoopcraft::BlockRules
