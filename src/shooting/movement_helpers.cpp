/*
 * Solves the throw in closed form. The vertical motion is split at the apex into a rise and a
 * fall, their durations add up to the flight time, and the horizontal velocity is whatever covers
 * the ground distance in that time. The optional shift of the aim point comes first, because the
 * later steps measure from the shifted point.
 */
#include "shooting/movement_helpers.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"

namespace hoopcraft::Helpers {
namespace {

// Points this close count as one: their direction is the zero vector.
constexpr float kSamePoint = 0.00001f;
constexpr float kReclamation = 0.07f;

struct Flight {
  float up;
  float down;
};

Flight FlightTimes(float startY, float targetY, float height, float gravity) {
  const float climb = targetY + height - startY;
  // A climb of 0 or more means the apex is not below the start. From height 2 to a target at 3
  // with height 1 and gravity -10, the climb is 2: 0.63 s up, 0.45 s down.
  if (height >= 0 && climb >= 0) {
    return {std::sqrt(-2.0f * climb / gravity), std::sqrt((height + height) / -gravity)};
  }
  // From 5 to a target at 3 with height 1, the apex is 5: no rise, then a fall of 0.63 s.
  const float apex = std::max(startY, targetY + std::max(height, 0.0f));
  return {std::sqrt(-2.0f * (apex - startY) / gravity),
          std::sqrt(-2.0f * (apex - targetY) / gravity)};
}

}  // namespace

glm::vec3 MovementHelpers::ReclaimedTarget(const glm::vec3& startingPosition,
                                           const glm::vec3& targetPosition) {
  const glm::vec3 back = startingPosition - targetPosition;
  const float length = glm::length(back);
  const glm::vec3 direction = length > kSamePoint ? back / length : glm::vec3(0);
  glm::vec3 target = targetPosition + glm::vec3(direction.x, 0, direction.z) * -kReclamation;
  target += glm::vec3(0, kReclamation, 0);
  return target;
}

MovementHelpers::LaunchData MovementHelpers::CalculateLaunchData(const glm::vec3& startingPosition,
                                                                 const glm::vec3& targetPosition,
                                                                 float heightOffset,
                                                                 bool useReclamation,
                                                                 float gravity) {
  // Written as a negation so that a NaN gravity also ends here.
  if (!(gravity < 0)) return {glm::vec3(0), 0};
  const glm::vec3& start = startingPosition;
  const glm::vec3 target =
      useReclamation ? ReclaimedTarget(startingPosition, targetPosition) : targetPosition;
  const Flight flight = FlightTimes(start.y, target.y, heightOffset, gravity);
  const float time = flight.up + flight.down;
  const float sign = gravity >= 0 ? 1.0f : -1.0f;
  // Vertical speed is zero at the apex, so the launch speed is the rise time times the size of
  // gravity.
  glm::vec3 velocity(0, flight.up * gravity * sign, 0);
  // The time is 0 when start and target are level and the height is 0; dividing by it would spoil
  // the velocity.
  if (time > 0) {
    velocity.x = (target.x - start.x) / time;
    velocity.z = (target.z - start.z) / time;
  }
  return {velocity, time};
}

MovementHelpers::LaunchData MovementHelpers::CalculateLaunchData(
    const glm::vec3& startingPosition, const glm::vec3& targetPosition, float heightOffset,
    bool useReclamation, const platform::PhysicsWorld& world) {
  return CalculateLaunchData(startingPosition, targetPosition, heightOffset, useReclamation,
                             world.Gravity().y);
}

}  // namespace hoopcraft::Helpers
