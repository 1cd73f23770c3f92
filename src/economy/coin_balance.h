#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace hoopcraft {

// The balance after paying `coins` into it, kept within what the saved integer holds: a
// balance that has reached the top stays there rather than wrapping round to a debt.
inline int32_t AddCoins(int32_t balance, int64_t coins) {
  const int64_t sum = static_cast<int64_t>(balance) + coins;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace hoopcraft
