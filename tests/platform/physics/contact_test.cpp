/*
 * Checks which contact reports colliders send, to whom and in what order. The fixture's probes
 * write each report to a shared journal; a test runs the simulation and compares Take() with the
 * exact expected list. Take() also empties the journal, so a later check covers just what happened
 * since. In a pair, the side whose collider joined the world first hears first, which makes the
 * order of creation part of many expectations.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"

namespace hoopcraft::platform {
namespace {

using testing::ContactProbe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::PhysicsTest;

class ContactTest : public PhysicsTest {
 protected:
  // Drops `ball` again from `height`, at rest.
  void Redrop(GameObject& ball, float height) {
    // Moving the transform keeps a dynamic body's velocity, so the reset below is needed for a
    // drop from rest.
    ball.GetTransform().SetPosition({0, height, 0});
    BodyOf(ball).SetVelocity({0, 0, 0});
  }
};

TEST_F(ContactTest, ATriggerIsEnteredOncePerEntryAndBothSidesHearOfIt) {
  // The slab is 0.1 m thick at height 1. In one second the ball would fall about 4.9 m, so it
  // enters and leaves well within the run.
  Box("zone", {0, 1, 0}, {2, 0.1f, 2}, true);
  GameObject& ball = Ball("ball", {0, 2, 0});
  runner.RunSeconds(1);
  EXPECT_THAT(Take(), ElementsAre("zone.trigger(ball)", "ball.trigger(zone)"));
  EXPECT_LT(ball.GetTransform().Position().y, 0.5f) << "a trigger pushes nothing";

  Redrop(ball, 2);
  runner.RunSeconds(1);
  EXPECT_THAT(Take(), ElementsAre("zone.trigger(ball)", "ball.trigger(zone)"));
}

// The ball touches down after about 0.42 s, then lies in contact for the rest of the run. The
// second, longer run has to stay silent although the pair still touches.
TEST_F(ContactTest, LandingOnTheGroundIsOneCollisionHoweverLongTheBallRests) {
  Ground();
  Ball("ball", {0, 1, 0});
  runner.RunSeconds(1);
  EXPECT_THAT(Take(), ElementsAre("ground.collision(ball)", "ball.collision(ground)"));
  runner.RunSeconds(3);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ContactTest, EachBounceIsANewCollision) {
  GameObject& ground = Ground();
  Get<BoxCollider>(ground).SetBounciness(0.8f);
  GameObject& ball = Ball("ball", {0, 2, 0});
  Get<SphereCollider>(ball).SetBounciness(0.8f);
  int bounces = 0;
  // A bounce is counted where the vertical velocity turns from negative to positive between two
  // frames. Starting with 0 keeps the first frame from counting.
  for (float before = 0; engine.Time().Time() < 4; runner.Step()) {
    const float now = BodyOf(ball).Velocity().y;
    if (before < 0 && now > 0) ++bounces;
    before = now;
  }
  ASSERT_GE(bounces, 3);
  const std::vector<std::string> reports = Take();
  // Each bounce is reported once to either side, hence two entries.
  EXPECT_EQ(reports.size(), 2u * static_cast<size_t>(bounces)) << ::testing::PrintToString(reports);
}

TEST_F(ContactTest, PairsStartingInOneSubstepAreReportedInTheOrderTheirCollidersJoined) {
  // The names run against the order of creation, so sorting by name would fail. Both slabs fill
  // the same space, so the ball enters them in the same substep.
  Box("second", {0, 1, 0}, {2, 0.1f, 2}, true);
  Box("first", {0, 1, 0}, {2, 0.1f, 2}, true);
  Ball("ball", {0, 2, 0});
  runner.RunSeconds(1);
  EXPECT_THAT(Take(), ElementsAre("second.trigger(ball)", "ball.trigger(second)",
                                  "first.trigger(ball)", "ball.trigger(first)"));
}

TEST_F(ContactTest, AComponentSwitchedOffDuringDeliveryIsNotCalledAfterwards) {
  Ground();
  // Built by hand because this ball needs two probes of its own, one with a reaction. The first
  // switches the ball off after noting its report, so the second, on the same object, must stay
  // silent.
  GameObject& ball = engine.CreateObject("ball");
  ball.GetTransform().SetPosition({0, 1, 0});
  ball.AddComponent<RigidBody>();
  ball.AddComponent<SphereCollider>(0.12f);
  ball.AddComponent<ContactProbe>(&journal, "one", [&ball](GameObject&) { ball.SetActive(false); });
  ball.AddComponent<ContactProbe>(&journal, "two");
  runner.RunSeconds(1);
  EXPECT_THAT(Take(), ElementsAre("ground.collision(ball)", "one.collision(ground)"));
}

TEST_F(ContactTest, AnObjectTakenAwayByTheOtherSidesReportHearsNothing) {
  // The reaction captures this pointer by reference and reads it at contact time, so it can be
  // filled in after the coin is made, but must be set before the run.
  GameObject* ball = nullptr;
  GameObject& coin = Box("coin", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, true);
  coin.AddComponent<ContactProbe>(&journal, "taker",
                                  [this, &ball](GameObject&) { engine.DestroyNow(*ball); });
  // Shares the coin's space, so its pair with the ball starts in the same substep and is still
  // waiting when the ball is destroyed.
  Box("later", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, true);
  ball = &Ball("ball", {0, 2, 0});
  runner.RunSeconds(1);
  EXPECT_THAT(Take(), ElementsAre("coin.trigger(ball)", "taker.trigger(ball)"))
      << "neither the ball's side nor its other pair is reported once it is gone";
}

TEST_F(ContactTest, AColliderSwitchedOffInItsOwnReportIsEnteredOnlyOnce) {
  GameObject& coin = engine.CreateObject("coin");
  coin.GetTransform().SetPosition({0, 1, 0});
  auto& sphere = coin.AddComponent<SphereCollider>(0.3f);
  sphere.SetTrigger(true);
  coin.AddComponent<ContactProbe>(&journal, "coin",
                                  [&sphere](GameObject&) { sphere.SetEnabled(false); });
  GameObject& ball = Ball("ball", {0, 2, 0});
  runner.RunSeconds(1);
  // Switching off the coin's collider does not cancel the ball's half of the pair: both objects
  // still exist, unlike in the test above.
  EXPECT_THAT(Take(), ElementsAre("coin.trigger(ball)", "ball.trigger(coin)"));

  Redrop(ball, 2);
  runner.RunSeconds(1);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ContactTest, ALeavingAndReturningColliderIsANewEntry) {
  GameObject& zone = Box("zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& ball = Ball("ball", {0, 0, 0});
  // Without gravity the ball stays inside the zone, so nothing but the zone's own switching can
  // start a new entry.
  BodyOf(ball).SetUseGravity(false);
  runner.Step();
  EXPECT_THAT(Take(), ElementsAre("zone.trigger(ball)", "ball.trigger(zone)"));
  runner.Step(10);
  EXPECT_THAT(Take(), IsEmpty());

  // Off and on again with no step between still counts as leaving, and puts the zone behind the
  // ball in the joining order.
  zone.SetActive(false);
  zone.SetActive(true);
  runner.Step();
  EXPECT_THAT(Take(), ElementsAre("ball.trigger(zone)", "zone.trigger(ball)"))
      << "the zone rejoined after the ball, so the ball hears first now";
}

TEST_F(ContactTest, KinematicBodiesAndStaticCollidersDoNotReportToEachOther) {
  Box("zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& ball = Ball("ball", {0, 0, 0});
  // The ball overlaps the zone for the whole run, so the silence is not for want of contact.
  BodyOf(ball).SetKinematic(true);
  runner.RunSeconds(0.5);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ContactTest, AStaticColliderFollowsItsTransform) {
  GameObject& shelf = Box("shelf", {10, 0, 0}, {1, 0.2f, 1});
  GameObject& ball = Ball("ball", {0, 3, 0});
  runner.Step();
  // The shelf has no rigid body. It is moved under the ball after the first step, and the ball
  // needs about 0.75 s to fall from 3 to its resting height of 0.22.
  shelf.GetTransform().SetPosition({0, 0, 0});
  runner.RunSeconds(2);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.1f + 0.12f, 0.01f);
  EXPECT_THAT(Take(), ElementsAre("shelf.collision(ball)", "ball.collision(shelf)"));
}

TEST_F(ContactTest, CollidersTakeTheirObjectsWorldScale) {
  Ground();
  GameObject& parent = engine.CreateObject("parent");
  parent.GetTransform().SetLocalScale(glm::vec3(2));
  GameObject& shelf = engine.CreateObject("shelf", &parent);
  // The parent's scale doubles the offset too, so the shelf stands at x 6 and y 0.5, below the
  // ball dropped at x 6.
  shelf.GetTransform().SetLocalPosition({3, 0.25f, 0});
  shelf.AddComponent<BoxCollider>(glm::vec3(0.5f));
  GameObject& onShelf = Ball("onShelf", {6, 3, 0});
  GameObject& big = Ball("big", {-3, 3, 0});
  // The largest axis, 3, turns the radius of 0.12 into 0.36, the height at which the ball rests.
  big.GetTransform().SetLocalScale({1, 3, 1});
  runner.RunSeconds(3);
  EXPECT_NEAR(onShelf.GetTransform().Position().y, 1.0f + 0.12f, 0.01f)
      << "a box of 0.5 at y 0.25 under a parent scaled by 2 tops out at 1";
  EXPECT_NEAR(big.GetTransform().Position().y, 0.36f, 0.01f)
      << "a sphere takes the largest axis of its scale";
}

TEST_F(ContactTest, AColliderOnAnotherObjectCanBeWatched) {
  // The board carries no probe; its contacts are seen through the subscription alone.
  GameObject& hoop = engine.CreateObject("hoop");
  GameObject& board = engine.CreateObject("board", &hoop);
  auto& box = board.AddComponent<BoxCollider>(glm::vec3(2, 0.2f, 2));
  GameObject& ball = Ball("ball", {0, 1, 0});
  runner.Step();
  std::vector<std::string> seen;
  Subscription watch =
      box.ObserveCollisionEnter([&seen](GameObject& other) { seen.push_back(other.Name()); });
  runner.RunSeconds(1);
  EXPECT_THAT(seen, ElementsAre("ball"));

  // From here the observer must stay silent: the second landing may not add to the one entry seen.
  watch.Dispose();
  Redrop(ball, 1);
  runner.RunSeconds(1);
  EXPECT_THAT(seen, ElementsAre("ball"));
}

TEST_F(ContactTest, ADynamicBodyMeetsAnotherDynamicBody) {
  GameObject& lower = Ball("lower", {0, 1, 0});
  // The lower ball hovers, so the upper one catches up with it after falling 0.76 m, in about 0.39
  // s of the 0.5 s run.
  BodyOf(lower).SetUseGravity(false);
  Ball("upper", {0, 2, 0});
  runner.RunSeconds(0.5);
  EXPECT_THAT(Take(), ElementsAre("lower.collision(upper)", "upper.collision(lower)"));
  EXPECT_LT(BodyOf(lower).Velocity().y, -0.5f) << "it was pushed down";
}

}  // namespace
}  // namespace hoopcraft::platform
