#include "core/percentage.h"

#include <algorithm>
#include <cmath>

namespace hoopcraft {

int32_t RoundHalfToEven(float value) {
  // nearbyint follows the current rounding mode, which the game never changes from the
  // default round-to-nearest-even.
  return static_cast<int32_t>(std::nearbyint(value));
}

int32_t Percentage(int64_t part, int64_t whole) {
  if (whole <= 0) return 0;
  const float quotient = static_cast<float>(part) / static_cast<float>(whole);
  const float percent = std::clamp(quotient * 100.0f, 0.0f, 100.0f);
  return RoundHalfToEven(percent);
}

}  // namespace hoopcraft
