#pragma once

#include <cstdint>

#include "platform/shared/variable.h"

namespace hoopcraft::Helpers {

// The game's counters (throws, baskets, misses, coins, levels) stop at the ends of the int32
// range instead of wrapping: a count that has reached two billion, or was written there from
// outside, must not turn negative, or wrap a score to the other end.
class SaturatingCounter {
 public:
  SaturatingCounter() = delete;

  // value + amount, kept within the int32 range.
  static int32_t Sum(int32_t value, int64_t amount);
  // Adds `amount` to the counter (through its setter, so observers hear of it).
  static void Add(platform::Variable<int32_t>& counter, int64_t amount = 1);
};

}  // namespace hoopcraft::Helpers
