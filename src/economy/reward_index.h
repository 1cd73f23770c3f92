#pragma once

#include <algorithm>
#include <cstdint>

namespace hoopcraft {

// The saved index of the unlocked throwable in use, made safe to index a list of `count`: a
// save made with content that had more throwables plays the last one (the save itself is left
// as it is, so that going back to that content finds the unlock intact). Never negative.
inline int32_t UsableRewardIndex(int32_t saved, int count) {
  return std::clamp(saved, 0, std::max(count - 1, 0));
}

}  // namespace hoopcraft
