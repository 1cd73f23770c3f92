/*
 * Checks how a RigidBody moves in the stepped world: free flight, kinematic holding, teleports,
 * switching off and on, torque, copies and a replaced world. Tests build bodies with the fixture's
 * helpers, change them between runs and compare position or velocity with values worked out by
 * hand from gravity of 9.81, frames of 1/60 s and substeps of 1/240 s. Comparisons without a
 * tolerance mark the states in which a body must not move at all.
 */
#include "platform/physics/rigid_body.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/physics/physics_fixture.h"
#include "platform/physics/physics_world.h"

namespace hoopcraft::platform {
namespace {

using testing::PhysicsTest;

// Bounds the distance between the two vectors, the limit included.
MATCHER_P2(Near, expected, tolerance, "") {
  return glm::length(arg - expected) <= tolerance;
}

class RigidBodyTest : public PhysicsTest {};

TEST_F(RigidBodyTest, ALaunchedBodyRunsOnTheExactParabolaAtEveryFrame) {
  const glm::vec3 start(0, 1, 0);
  const glm::vec3 velocity(1.5f, 6, 4);
  GameObject& ball = Ball("ball", start);
  engine.AwakenNewObjects();
  // Launched before the first step, so that frame n matches t = n / 60.
  BodyOf(ball).SetVelocity(velocity);

  const glm::vec3 g = world.Gravity();
  for (int frame = 1; frame <= 60; ++frame) {
    runner.Step();
    const float t = static_cast<float>(frame) / 60.0f;
    // At frame 60 this gives y = 1 + 6 - 4.905 = 2.095. The tolerance of half a millimetre is
    // tight: adding gravity to the velocity before each 1/240 s move would be about 2 cm off after
    // one second.
    const glm::vec3 exact = start + velocity * t + 0.5f * g * t * t;
    ASSERT_THAT(ball.GetTransform().Position(), Near(exact, 0.0005f)) << "frame " << frame;
  }
}

TEST_F(RigidBodyTest, TheFrameTimeRunsWholeSubstepsAndATimeScaleOfZeroFreezesEverything) {
  GameObject& ball = Ball("ball", {0, 5, 0});
  runner.Step(10);
  EXPECT_EQ(world.SubstepCount(), 40) << "1/60 s frames of 1/240 s substeps";
  const glm::vec3 position = ball.GetTransform().Position();
  const glm::vec3 velocity = BodyOf(ball).Velocity();
  ASSERT_LT(velocity.y, -1.0f);

  engine.Time().SetTimeScale(0);
  runner.Step(30);
  EXPECT_EQ(world.SubstepCount(), 40);
  EXPECT_EQ(ball.GetTransform().Position(), position);
  EXPECT_EQ(BodyOf(ball).Velocity(), velocity);

  engine.Time().SetTimeScale(0.5f);
  // A half-speed frame lasts 1/120 s, which is two substeps, so two frames raise the count from 40
  // to 44.
  runner.Step(2);
  EXPECT_EQ(world.SubstepCount(), 44) << "half-speed frames run two substeps each";
  EXPECT_LT(ball.GetTransform().Position().y, position.y);
}

TEST_F(RigidBodyTest, AKinematicBodyHangsWherePlacedAndHoldsUpWhatFallsOnIt) {
  GameObject& shelf = Ball("shelf", {0, 2, 0}, 0.3f);
  BodyOf(shelf).SetKinematic(true);
  GameObject& ball = Ball("ball", {0, 3, 0});
  runner.RunSeconds(2);

  EXPECT_EQ(shelf.GetTransform().Position(), glm::vec3(0, 2, 0));
  // The shelf is a ball of radius 0.3 at height 2, so the rest height is 2 + 0.3 + 0.12. The ball
  // falls exactly on its axis and stays balanced there.
  EXPECT_THAT(ball.GetTransform().Position(), Near(glm::vec3(0, 2.42f, 0), 0.01f))
      << "the ball rests on top of the kinematic sphere";
}

TEST_F(RigidBodyTest, MakingAFallingBodyKinematicStopsItAndReleasingItStartsFromRest) {
  GameObject& ball = Ball("ball", {0, 10, 0});
  runner.RunSeconds(0.5);
  ASSERT_LT(BodyOf(ball).Velocity().y, -4.0f);

  BodyOf(ball).SetKinematic(true);
  const glm::vec3 stopped = ball.GetTransform().Position();
  runner.RunSeconds(1);
  EXPECT_EQ(ball.GetTransform().Position(), stopped);
  EXPECT_EQ(BodyOf(ball).Velocity(), glm::vec3(0));

  BodyOf(ball).SetKinematic(false);
  runner.Step();
  // One frame of gravity from rest gives about -0.16 m/s. Had the earlier fall come back, it would
  // be near -5.07.
  EXPECT_NEAR(BodyOf(ball).Velocity().y, -9.81f / 60.0f, 1e-3f);
}

TEST_F(RigidBodyTest, MovingTheTransformOfADynamicBodyTeleportsItKeepingItsVelocity) {
  GameObject& ball = Ball("ball", {0, 10, 0});
  runner.RunSeconds(0.5);
  const float fallSpeed = BodyOf(ball).Velocity().y;

  ball.GetTransform().SetPosition({5, 20, 0});
  runner.Step();
  // The tolerance leaves room for the frame just run: at about 4.9 m/s the ball falls some 0.08 m
  // in it.
  EXPECT_THAT(ball.GetTransform().Position(), Near(glm::vec3(5, 20, 0), 0.2f));
  EXPECT_NEAR(BodyOf(ball).Velocity().y, fallSpeed - 9.81f / 60.0f, 1e-3f);
}

TEST_F(RigidBodyTest, ASwitchedOffBodyLeavesTheWorldAndComesBackAtItsTransformAtRest) {
  GameObject& ball = Ball("ball", {0, 10, 0});
  runner.RunSeconds(0.5);
  ball.SetActive(false);
  EXPECT_FALSE(BodyOf(ball).IsInWorld());
  const glm::vec3 parked = ball.GetTransform().Position();
  runner.RunSeconds(1);
  EXPECT_EQ(ball.GetTransform().Position(), parked);

  // Moved while out of the world, so the body has to pick up the new place when it rejoins.
  ball.GetTransform().SetPosition({1, 4, 1});
  ball.SetActive(true);
  runner.Step();
  EXPECT_NEAR(BodyOf(ball).Velocity().y, -9.81f / 60.0f, 1e-3f) << "the old fall is forgotten";
  EXPECT_THAT(ball.GetTransform().Position(), Near(glm::vec3(1, 4, 1), 0.01f));
}

TEST_F(RigidBodyTest, SwitchedOffCollidersLetBodiesThrough) {
  GameObject& ground = Ground();
  GameObject& ball = Ball("ball", {0, 1, 0});
  runner.RunSeconds(2);
  // Makes sure the ball really rests on the ground; otherwise falling past -2 below would prove
  // nothing about the switched-off collider.
  ASSERT_NEAR(ball.GetTransform().Position().y, 0.12f, 0.01f);

  ground.SetActive(false);
  runner.RunSeconds(1);
  EXPECT_LT(ball.GetTransform().Position().y, -2.0f);
}

TEST_F(RigidBodyTest, GravityIsTheWorldsSettingUnlessTheBodyOptsOut) {
  GameObject& floating = Ball("floating", {0, 5, 0});
  BodyOf(floating).SetUseGravity(false);
  GameObject& falling = Ball("falling", {3, 5, 0});
  runner.RunSeconds(1);
  EXPECT_EQ(floating.GetTransform().Position(), glm::vec3(0, 5, 0));
  EXPECT_LT(falling.GetTransform().Position().y, 0.5f);

  world.SetGravity({0, 0, 0});
  // Replaces the speed gained in the first second, so that the path measured below is purely the 1
  // m/s along x.
  BodyOf(falling).SetVelocity({1, 0, 0});
  const glm::vec3 from = falling.GetTransform().Position();
  runner.RunSeconds(1);
  EXPECT_THAT(falling.GetTransform().Position(), Near(from + glm::vec3(1, 0, 0), 1e-4f))
      << "no gravity, no damping: a straight line at constant speed";
}

TEST_F(RigidBodyTest, ARelativeTorquePushesForOneSubstepAboutTheBodysOwnAxis) {
  GameObject& ball = Ball("ball", {0, 5, 0});
  BodyOf(ball).SetUseGravity(false);
  ball.GetTransform().SetEulerAngles({0, 90, 0});
  runner.Step();

  // A turn of 90 degrees about y takes local x to world -z, so -4 about local x becomes +4 about
  // world z.
  BodyOf(ball).AddRelativeTorque({-4, 0, 0});
  runner.Step();
  // The ball's left axis points along world +z once it is turned 90 degrees about y.
  const float inertia = 0.4f * 0.6f * 0.12f * 0.12f;
  // The inertia is that of a solid sphere, 2/5 of mass times radius squared, or 0.003456. One
  // substep of 1/240 s then gives about 4.82 rad/s; a torque kept up for the whole frame of four
  // substeps would give four times that.
  const glm::vec3 expected(0, 0, 4 * world.Substep() / inertia);
  EXPECT_THAT(BodyOf(ball).AngularVelocity(), Near(expected, 1e-3f));
  runner.RunSeconds(1);
  EXPECT_THAT(BodyOf(ball).AngularVelocity(), Near(expected, 1e-3f)) << "spent, and undamped";
}

TEST_F(RigidBodyTest, SettingsMadeBeforeTheBodyJoinsTheWorldApplyWhenItDoes) {
  GameObject& ball = Ball("ball", {0, 5, 0});
  ball.SetActive(false);
  // All three settings are made while the ball is out of the world. The velocity given during the
  // kinematic spell must survive the switch back to dynamic.
  BodyOf(ball).SetKinematic(true);
  BodyOf(ball).SetVelocity({2, 0, 0});
  BodyOf(ball).SetKinematic(false);
  ball.SetActive(true);
  runner.RunSeconds(1);
  EXPECT_NEAR(ball.GetTransform().Position().x, 2.0f, 1e-3f);
  // One second of free fall from 5 ends at about 0.095, so gravity has to act from the first
  // substep on.
  EXPECT_NEAR(ball.GetTransform().Position().y, 5 - 0.5f * 9.81f, 1e-3f);
}

TEST_F(RigidBodyTest, ACopyOfABodyInFlightIsABodyOfItsOwn) {
  GameObject& ball = Ball("ball", {0, 5, 0});
  engine.AwakenNewObjects();
  BodyOf(ball).SetVelocity({1, 0, 0});
  runner.Step(10);
  // Copied in mid-flight, then sent the other way. After 40 frames the ball is near x 0.67, and
  // after its 30 the copy is near -3.5; two objects driving one body could not drift apart like
  // this.
  GameObject& copy = engine.Instantiate(ball);
  copy.GetTransform().SetPosition({-3, 5, 0});
  BodyOf(copy).SetVelocity({-1, 0, 0});
  runner.Step(30);
  EXPECT_GT(ball.GetTransform().Position().x, 0.5f);
  EXPECT_LT(copy.GetTransform().Position().x, -3.4f);
  EXPECT_TRUE(BodyOf(ball).IsInWorld());
  EXPECT_TRUE(BodyOf(copy).IsInWorld());
}

TEST_F(RigidBodyTest, AWorldReplacedUnderItsBodiesLeavesThemUnlinked) {
  GameObject& ball = Ball("ball", {0, 5, 0});
  runner.Step();
  ASSERT_TRUE(BodyOf(ball).IsInWorld());
  // Installing a second world on the same engine unlinks the body at once, with no step in
  // between.
  PhysicsWorld::Install(engine);
  EXPECT_FALSE(BodyOf(ball).IsInWorld());
  // The body does not move over to the new world by itself; switching it off and on makes it join,
  // again without a step.
  ball.SetActive(false);
  ball.SetActive(true);
  EXPECT_TRUE(BodyOf(ball).IsInWorld()) << "joins the new world on its next activation";
}

}  // namespace
}  // namespace hoopcraft::platform
