/*
 * Evaluates curves and gradients over a particle's life with one shared interpolation, and adds up
 * how long an effect can last.
 */
#include "platform/particles/particle_effect.h"

#include <algorithm>

namespace hoopcraft::platform {
namespace {

template <class Value>
Value Interpolate(const std::vector<std::pair<float, Value>>& keys, float life, Value none) {
  if (keys.empty()) return none;
  if (life <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    const auto& [endTime, endValue] = keys[i];
    // Finds the first key not before `life`, so keys must be in rising time order. With keys (0,
    // 0), (0.5, 1) and (1, 0), a life of 0.75 blends halfway to 0.5.
    if (life > endTime) continue;
    const auto& [startTime, startValue] = keys[i - 1];
    const float span = endTime - startTime;
    const float blend = span > 0 ? (life - startTime) / span : 1.0f;
    return startValue + (endValue - startValue) * blend;
  }
  return keys.back().second;
}

}  // namespace

float LifeCurve::Evaluate(float life) const {
  return Interpolate(keys, life, 1.0f);
}

glm::vec4 LifeGradient::Evaluate(float life) const {
  return Interpolate(keys, life, glm::vec4(1));
}

float ParticleEffect::LongestRun() const {
  // Takes the larger bound, whichever way round the range was given.
  return startDelay + duration + std::max(lifetime.min, lifetime.max);
}

}  // namespace hoopcraft::platform
