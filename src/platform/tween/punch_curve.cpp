/*
 * Builds a punch from signed peaks at equal time steps, with rest at both ends, and eases from
 * each to the next.
 */
#include "platform/tween/punch_curve.h"

#include <algorithm>

#include "platform/tween/ease.h"

namespace hoopcraft::platform {

PunchCurve::PunchCurve(int vibrato, float elasticity)
    : _vibrato(std::max(1, vibrato)), _elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

float PunchCurve::Peak(int k) const {
  if (k <= 0 || k > _vibrato) return 0;
  // With vibrato 4 and elasticity 0.5 the peaks are 1, -0.375, 0.5 and -0.125.
  const float height = static_cast<float>(_vibrato - k + 1) / static_cast<float>(_vibrato);
  return k % 2 == 1 ? height : -height * _elasticity;
}

float PunchCurve::Evaluate(float t) const {
  if (!(t > 0) || t >= 1) return 0;
  const int segments = _vibrato + 1;
  const float position = t * static_cast<float>(segments);
  // For t just below 1 the product can round up to `segments`; the cap keeps it in the last swing.
  const int segment = std::min(static_cast<int>(position), segments - 1);
  const float within = position - static_cast<float>(segment);
  const float from = Peak(segment);
  const float to = Peak(segment + 1);
  // The punch leaves rest at full speed; every later swing slows into its turning point.
  const float shape = platform::Evaluate(segment == 0 ? Ease::OutSine : Ease::InOutSine, within);
  return from + (to - from) * shape;
}

}  // namespace hoopcraft::platform
