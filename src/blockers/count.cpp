/*
 * Yields a rule's number through two separate caches, so an int read and a float read of the same
 * random count can differ.
 */
#include "blockers/count.h"

#include "platform/random/random.h"

namespace hoopcraft::BlockRules {

int32_t Count::GetIntValue(bool cached, platform::Random& random) {
  // A fixed count is cached as well: a later change of `value` shows only after ClearCaches() or
  // an uncached read.
  if (cached && _cachedRandomInt >= 0) return _cachedRandomInt;
  _cachedRandomInt = type == CountType::Fixed ? value : random.RangeInclusive(min, max);
  return _cachedRandomInt;
}

float Count::GetFloatValue(bool cached, platform::Random& random) {
  if (cached && _cachedRandomFloat >= 0) return _cachedRandomFloat;
  _cachedRandomFloat = type == CountType::Fixed
                           ? static_cast<float>(value)
                           : random.Range(static_cast<float>(min), static_cast<float>(max));
  return _cachedRandomFloat;
}

void Count::ClearCaches() {
  _cachedRandomInt = -1;
  _cachedRandomFloat = -1;
}

}  // namespace hoopcraft::BlockRules
