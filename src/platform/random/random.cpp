/*
 * Turns the engine's 64-bit output into bounded integers, floats and normal values. Each draw goes
 * through `Below` and advances the one engine, so the order of calls decides what a seed produces.
 */
#include "platform/random/random.h"

#include <cmath>
#include <numbers>

namespace hoopcraft::platform {

// The limit is a multiple of `bound`: for 10, the five highest engine values are redrawn.
uint64_t Random::Below(uint64_t bound) {
  // Rejection sampling keeps the draw unbiased.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  uint64_t draw = _engine();
  while (draw >= limit) draw = _engine();
  return draw % bound;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since INT_MIN to INT_MAX would overflow an int.
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Below(span)));
}

int Random::RangeInclusive(int minInclusive, int maxInclusive) {
  if (maxInclusive < minInclusive) return minInclusive;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxInclusive) - minInclusive) + 1;
  return static_cast<int>(minInclusive + static_cast<int64_t>(Below(span)));
}

float Random::Value() {
  // 24 random bits over 2^24 gives every float step in [0, 1], both ends included.
  constexpr uint64_t kSteps = 1u << 24;
  return static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

double Random::Normal(double mean, double sigma) {
  // The added 1 keeps u1 above zero, where the logarithm would be infinite.
  const double u1 =
      (static_cast<double>(Below(1ull << 53)) + 1.0) / static_cast<double>(1ull << 53);
  const double u2 = static_cast<double>(Below(1ull << 53)) / static_cast<double>(1ull << 53);
  return mean + sigma * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

}  // namespace hoopcraft::platform
