#include "shooting/power_sweep.h"

#include <algorithm>
#include <cmath>

namespace hoopcraft::Helpers {

float PowerSweep::Advance(float power, float sensitivity, float deltaTime) {
  const float next = power + _direction * sensitivity * deltaTime * kPercentPerSecond;
  if (next >= _upperBound) {
    _direction = -1;
  } else if (next <= _lowerBound) {
    _direction = 1;
  }
  return std::clamp(next, _lowerBound, _upperBound);
}

std::optional<PowerSweep::Arrival> PowerSweep::Reach(float power, float target, float sensitivity,
                                                     float frameSeconds) const {
  if (target < _lowerBound || target > _upperBound) return std::nullopt;
  const float step = sensitivity * frameSeconds * kPercentPerSecond;
  if (power == target) return Arrival{0, 0};
  if (!(step > 0)) return std::nullopt;
  // Within half a frame's sweep of it, now is the nearest (the pass may have just gone by).
  if (std::fabs(power - target) <= step / 2) {
    return Arrival{0, static_cast<double>(target - power) / (_direction * step)};
  }
  // Two whole sweeps, there and back, pass every power within the bounds.
  const int limit = static_cast<int>(std::ceil(4 * (_upperBound - _lowerBound) / step)) + 2;
  PowerSweep sweep = *this;
  float before = power;
  for (int frame = 0; frame < limit; ++frame) {
    const float after = sweep.Advance(before, sensitivity, frameSeconds);
    if ((before - target) * (after - target) <= 0 && before != after) {
      const double exact = frame + static_cast<double>(target - before) / (after - before);
      const bool nearerAfter = std::fabs(after - target) < std::fabs(before - target);
      return Arrival{frame + (nearerAfter ? 1 : 0), exact};
    }
    before = after;
  }
  return std::nullopt;
}

}  // namespace hoopcraft::Helpers
