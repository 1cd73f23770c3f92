#pragma once

#include <glm/glm.hpp>

namespace hoopcraft::platform {
class PhysicsWorld;
}

namespace hoopcraft::Helpers {

// The ballistic launch both shooters rest on: from a start point, over an apex `heightOffset`
// above the aim point, down onto the aim point, under the world's gravity.
class MovementHelpers {
 public:
  struct LaunchData {
    LaunchData(const glm::vec3& velocity, float time)
        : initialVelocity(velocity), timeToTarget(time) {}

    glm::vec3 initialVelocity;  // m/s, to give the body at the start point
    float timeToTarget;         // seconds from the launch to the aim point
  };

  // `gravity` is the vertical component of the world's gravity (negative downwards). With
  // `useReclamation` the aim point is first moved 0.07 further from the start, horizontally,
  // and 0.07 up, so that a ball aimed at the ring's centre drops in rather than clipping it.
  //
  // Outside the arc's range the result stays usable rather than NaN: an apex that would lie
  // below the start is raised to the start (the body leaves level and falls onto the aim point),
  // a negative height counts as 0, and for gravity that is not downwards the velocity and time
  // are zero.
  static LaunchData CalculateLaunchData(const glm::vec3& startingPosition,
                                        const glm::vec3& targetPosition, float heightOffset,
                                        bool useReclamation, float gravity);
  // The same under the gravity of `world`.
  static LaunchData CalculateLaunchData(const glm::vec3& startingPosition,
                                        const glm::vec3& targetPosition, float heightOffset,
                                        bool useReclamation, const platform::PhysicsWorld& world);

  // The aim point after the correction `useReclamation` asks for.
  static glm::vec3 ReclaimedTarget(const glm::vec3& startingPosition,
                                   const glm::vec3& targetPosition);
};

}  // namespace hoopcraft::Helpers
