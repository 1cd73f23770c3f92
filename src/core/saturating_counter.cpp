#include "core/saturating_counter.h"

#include <algorithm>
#include <limits>

namespace hoopcraft::Helpers {

int32_t SaturatingCounter::Sum(int32_t value, int64_t amount) {
  constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
  // Clamping the amount first keeps the int64 sum itself from overflowing.
  const int64_t step = std::clamp(amount, kLowest - kHighest, kHighest - kLowest);
  return static_cast<int32_t>(std::clamp(int64_t{value} + step, kLowest, kHighest));
}

void SaturatingCounter::Add(platform::Variable<int32_t>& counter, int64_t amount) {
  counter.SetValue(Sum(counter.Value(), amount));
}

}  // namespace hoopcraft::Helpers
