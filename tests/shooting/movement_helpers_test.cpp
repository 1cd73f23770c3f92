/*
 * Checks the launch calculation against the closed formula for free fall, without simulating a
 * flight. A launch is computed from start, target, arc height and gravity, then Arrival puts its
 * velocity and time back into the formula, and the result must be the aim point. With reclamation
 * on, that aim point is the shifted one. Further cases cover inputs for which no ordinary arc
 * exists and gravity that does not pull down.
 */
#include "shooting/movement_helpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/physics_world.h"

namespace hoopcraft::Helpers {
namespace {

constexpr float kGravity = -9.81f;

// Compares by the length of the difference, so the tolerance bounds the whole vector rather than
// each axis. A NaN component makes the comparison false and the match fail.
MATCHER_P2(NearVec, expected, tolerance, "") {
  return glm::length(arg - expected) <= tolerance;
}

// Where a body launched with `launch` from `start` is after `launch.timeToTarget`.
glm::vec3 Arrival(const glm::vec3& start, const MovementHelpers::LaunchData& launch) {
  const float t = launch.timeToTarget;
  return start + launch.initialVelocity * t + glm::vec3(0, 0.5f * kGravity * t * t, 0);
}

TEST(MovementHelpersTest, TheWorkedThrowRisesAMetreAndFallsAMetreOntoTheAimPoint) {
  const auto launch =
      MovementHelpers::CalculateLaunchData({0, 0, 0}, {0, 0, 4}, 1, false, kGravity);
  // Rising 1 m and falling 1 m each take sqrt(2 / 9.81) = 0.452 s. The upward speed is sqrt(2 *
  // 9.81) = 4.429, and covering 4 m in 0.903 s needs the same 4.429 forwards.
  EXPECT_NEAR(launch.timeToTarget, 2 * std::sqrt(2 / 9.81f), 1e-6f);
  EXPECT_NEAR(launch.timeToTarget, 0.903f, 0.001f);
  EXPECT_THAT(launch.initialVelocity, NearVec(glm::vec3(0, 4.429f, 4.429f), 0.001f));
}

TEST(MovementHelpersTest, ReclamationMovesTheAimPointAwayFromTheStartAndUp) {
  struct Case {
    const char* what;
    glm::vec3 start;
    glm::vec3 target;
    glm::vec3 reclaimed;
  };
  // The shift is 0.07 up plus 0.07 times the horizontal part of the unit vector from start to
  // target. Sideways, (-3, 0, -4) / 5 gives -0.042 and -0.056. From 3 m higher, (0, -3, 4) / 5
  // leaves 0.8 * 0.07 = 0.056 along z. With no usable horizontal direction, just the lift remains.
  const Case cases[] = {
      {"level", {0, 0, 0}, {0, 0, 4}, {0, 0.07f, 4.07f}},
      {"level, sideways", {1, 2, 1}, {-2, 2, -3}, {-2.042f, 2.07f, -3.056f}},
      {"start higher: the shift is the unit vector's horizontal part",
       {0, 3, 0},
       {0, 0, 4},
       {0, 0.07f, 4.056f}},
      {"start directly above", {0, 5, 0}, {0, 0, 0}, {0, 0.07f, 0}},
      {"start directly below", {0, -5, 0}, {0, 0, 0}, {0, 0.07f, 0}},
      {"the same point", {1, 1, 1}, {1, 1, 1.000001f}, {1, 1.07f, 1.000001f}},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(MovementHelpers::ReclaimedTarget(c.start, c.target), NearVec(c.reclaimed, 1e-6f))
        << c.what;
    const auto launch = MovementHelpers::CalculateLaunchData(c.start, c.target, 1, true, kGravity);
    EXPECT_THAT(Arrival(c.start, launch), NearVec(c.reclaimed, 1e-4f)) << c.what;
  }
}

TEST(MovementHelpersTest, EveryThrowArrivesAtItsAimPointEvenOutsideTheArcsRange) {
  struct Case {
    const char* what;
    glm::vec3 start;
    glm::vec3 target;
    float height;
  };
  // Height is measured above the target, so a 1 m arc onto a target at 0 cannot be reached from a
  // start at 5. Such a throw leaves level and falls.
  const Case cases[] = {
      {"a court throw", {0, 1.8f, 0}, {0.5f, 3.05f, 7}, 1.2f},
      {"straight up and down", {0, 0, 0}, {0, 2, 0}, 1},
      {"no arc: rises straight onto the aim point", {0, 0, 0}, {3, 1, 0}, 0},
      {"apex below the start: leaves level", {0, 5, 0}, {0, 0, 4}, 1},
      {"negative height counts as none", {0, 0, 0}, {0, 1, 4}, -0.5f},
      {"aim point is the start", {2, 2, 2}, {2, 2, 2}, 0},
  };
  for (const Case& c : cases) {
    const auto launch =
        MovementHelpers::CalculateLaunchData(c.start, c.target, c.height, false, kGravity);
    ASSERT_TRUE(std::isfinite(launch.timeToTarget)) << c.what;
    for (int axis = 0; axis < 3; ++axis) {
      ASSERT_TRUE(std::isfinite(launch.initialVelocity[axis])) << c.what;
    }
    EXPECT_THAT(Arrival(c.start, launch), NearVec(c.target, 1e-4f)) << c.what;
  }
  const auto vertical =
      MovementHelpers::CalculateLaunchData({0, 0, 0}, {0, 2, 0}, 1, false, kGravity);
  // The apex is 1 m above the target at 2, so the ball must climb 3 m: sqrt(2 * 9.81 * 3) = 7.67
  // m/s.
  EXPECT_THAT(vertical.initialVelocity, NearVec(glm::vec3(0, std::sqrt(2 * 9.81f * 3), 0), 1e-4f));
  const auto level = MovementHelpers::CalculateLaunchData({0, 5, 0}, {0, 0, 4}, 1, false, kGravity);
  EXPECT_EQ(level.initialVelocity.y, 0.0f);
}

TEST(MovementHelpersTest, GravityThatDoesNotPullDownGivesNoLaunch) {
  // NAN is included because each ordered comparison with it is false, so a plain test for gravity
  // >= 0 would let it through.
  for (const float gravity : {0.0f, 9.81f, NAN}) {
    const auto launch =
        MovementHelpers::CalculateLaunchData({0, 0, 0}, {0, 0, 4}, 1, true, gravity);
    EXPECT_EQ(launch.initialVelocity, glm::vec3(0)) << gravity;
    EXPECT_EQ(launch.timeToTarget, 0.0f) << gravity;
  }
}

TEST(MovementHelpersTest, TheWorldsGravityIsUsed) {
  platform::PhysicsWorld world;
  world.SetGravity({0, -4, 0});
  const auto launch = MovementHelpers::CalculateLaunchData({0, 0, 0}, {0, 0, 4}, 1, false, world);
  // With gravity at 4, each metre takes sqrt(2 / 4) = 0.707 s instead of 0.452 s, so a fixed 9.81
  // would fail here.
  EXPECT_NEAR(launch.timeToTarget, 2 * std::sqrt(0.5f), 1e-6f);
}

}  // namespace
}  // namespace hoopcraft::Helpers
