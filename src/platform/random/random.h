#pragma once

#include <cstdint>
#include <random>

namespace hoopcraft::platform {

// The one seeded random source of a run. The draws are computed here rather than with the
// standard distributions so that a seed gives the same game on every standard library.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed) { _engine.seed(seed); }

  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [minInclusive, maxInclusive]; minInclusive when max < min.
  int RangeInclusive(int minInclusive, int maxInclusive);
  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform in [0, 1].
  float Value();
  // Normally distributed (Box-Muller).
  double Normal(double mean, double sigma);

 private:
  uint64_t Below(uint64_t bound);  // uniform in [0, bound), bound > 0

  std::mt19937_64 _engine;
};

}  // namespace hoopcraft::platform
