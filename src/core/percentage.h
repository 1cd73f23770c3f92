#pragma once

#include <cstdint>

namespace hoopcraft {

// Rounds to the nearest integer, ties to the even one (12.5 → 12, 37.5 → 38), the rule of
// every percentage and strength the game shows. `value` must lie within the int32 range.
int32_t RoundHalfToEven(float value);

// `part` of `whole` in percent: the quotient and the product with 100 are taken in single
// precision, as the statistics always were, then rounded half to even. 0 when `whole` is 0 or
// less; kept within 0…100 so that totals damaged outside the game cannot overflow.
int32_t Percentage(int64_t part, int64_t whole);

}  // namespace hoopcraft
