/*
 * Draws all the turning points in the constructor, so Evaluate() is a plain lookup with
 * interpolation and gives the same offset for the same progress.
 */
#include "platform/tween/shake_path.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "platform/random/random.h"

namespace hoopcraft::platform {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

glm::vec3 RandomDirection(Random& random) {
  // A uniform height and a uniform angle around the axis together give a uniform point on the unit
  // sphere.
  const float z = random.Range(-1.0f, 1.0f);
  const float angle = random.Range(0.0f, kTwoPi);
  const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
  return {ring * std::cos(angle), ring * std::sin(angle), z};
}

// `base` turned by up to `maxDegrees` about a random axis square to it.
glm::vec3 Deviate(const glm::vec3& base, float maxDegrees, Random& random) {
  // The helper must not lie nearly along `base`, or the cross product would be close to zero and
  // could not be normalized.
  const glm::vec3 helper = std::abs(base.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 square = glm::normalize(glm::cross(base, helper));
  const glm::vec3 axis = glm::angleAxis(random.Range(0.0f, kTwoPi), base) * square;
  const float turn = glm::radians(random.Range(0.0f, std::clamp(maxDegrees, 0.0f, 180.0f)));
  return glm::normalize(glm::angleAxis(turn, axis) * base);
}

}  // namespace

ShakePath::ShakePath(const glm::vec3& strength, int vibrato, float randomness, bool fadeOut,
                     Random& random) {
  const int count = std::max(1, vibrato);
  _points.reserve(static_cast<size_t>(count) + 2);
  _points.emplace_back(0);
  glm::vec3 direction = RandomDirection(random);
  for (int k = 1; k <= count; ++k) {
    if (k > 1) direction = Deviate(-direction, randomness, random);
    const float reach =
        fadeOut ? static_cast<float>(count - k + 1) / static_cast<float>(count) : 1.0f;
    // With four points and fading, the reaches are 1, 0.75, 0.5 and 0.25.
    _points.push_back(direction * strength * reach);
  }
  _points.emplace_back(0);
}

glm::vec3 ShakePath::Evaluate(float t) const {
  // The negated test also sends NaN to rest.
  if (!(t > 0) || t >= 1) return glm::vec3(0);
  const size_t segments = _points.size() - 1;
  const float position = t * static_cast<float>(segments);
  // Ten turning points make 11 segments, so t = 0.5 lies halfway through segment 5.
  const size_t segment = std::min(static_cast<size_t>(position), segments - 1);
  const float within = position - static_cast<float>(segment);
  return glm::mix(_points[segment], _points[segment + 1], within);
}

}  // namespace hoopcraft::platform
