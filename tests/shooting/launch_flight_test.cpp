/*
 * Flies simulated balls and measures how near each path comes to the point it was aimed at. Each
 * throw gets its own engine and world, where the ball is held kinematic, given the computed launch
 * velocity and then advanced substep by substep. The gap is taken to the line between successive
 * positions, and the test wants it under a centimetre, both for plain throws over a grid of
 * distances and arcs and for one with the reclaimed aim point.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "shooting/movement_helpers.h"

namespace hoopcraft::Helpers {
namespace {

// Projects the point onto the segment and clamps to its ends. When a and b coincide, t is 0 and
// the result is the distance to a, so nothing is divided by zero.
float DistanceToSegment(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 along = b - a;
  const float length2 = glm::dot(along, along);
  const float t = length2 > 0 ? std::clamp(glm::dot(point - a, along) / length2, 0.0f, 1.0f) : 0;
  return glm::length(a + along * t - point);
}

// Throws a ball from `start` as the shooters do and returns how close its path comes to `aim`.
float Miss(const glm::vec3& start, const glm::vec3& target, float height, bool reclaim) {
  platform::Engine engine;
  platform::PhysicsWorld& world = platform::PhysicsWorld::Install(engine);
  platform::GameObject& ball = engine.CreateObject("ball");
  ball.GetTransform().SetPosition(start);
  auto& body = ball.AddComponent<platform::RigidBody>(0.6f);
  ball.AddComponent<platform::SphereCollider>(0.12f);
  body.SetKinematic(true);
  engine.AwakenNewObjects();

  const auto launch = MovementHelpers::CalculateLaunchData(start, target, height, reclaim, world);
  const glm::vec3 aim = reclaim ? MovementHelpers::ReclaimedTarget(start, target) : target;
  body.SetKinematic(false);
  body.SetVelocity(launch.initialVelocity);
  float nearest = glm::length(start - aim);
  glm::vec3 previous = start;
  // The flight runs 0.1 s past the expected arrival, so a ball that comes slightly late still has
  // its nearest pass recorded.
  const auto steps = static_cast<int64_t>((launch.timeToTarget + 0.1f) / world.Substep());
  while (world.SubstepCount() < steps) {
    world.Advance(world.Substep());
    const glm::vec3 now = ball.GetTransform().Position();
    // Positions alone could straddle the aim point: at 8 m/s a ball covers 8 cm in 0.01 s, far
    // more than the centimetre allowed.
    nearest = std::min(nearest, DistanceToSegment(aim, previous, now));
    previous = now;
  }
  return nearest;
}

TEST(LaunchFlightTest, ALaunchedBallPassesWithinACentimetreOfItsAimPoint) {
  const glm::vec3 start(0, 1.8f, 0);
  for (const float distance : {6.0f, 7.0f, 8.0f}) {
    for (const float height : {0.5f, 1.0f, 1.5f}) {
      const glm::vec3 target(0.3f * distance / 8, 3.05f, distance);
      EXPECT_LT(Miss(start, target, height, false), 0.01f) << distance << " m, arc " << height;
    }
  }
  EXPECT_LT(Miss(start, {0, 3.05f, 7}, 1, true), 0.01f) << "and the reclaimed aim point too";
}

}  // namespace
}  // namespace hoopcraft::Helpers
