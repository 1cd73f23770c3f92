/*
 * Checks when a turning hoop begins and ends its blocks, which way it faces in between, and what
 * stopping, restarting, switching off or a hit does to it. The tests step the engine by exact
 * frames, at 60 a second, and compare the block count, the reported completions and the heading
 * around its resting yaw of 180 degrees. A new hoop starts a block on its own, so most tests first
 * let that one run out and begin counting completions afterwards.
 */
#include "blockers/hoop_blocker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "blockers/blocker_fixture.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace hoopcraft::testing {
namespace {

// Whether two headings are within `tolerance` degrees, across 0 = 360.
bool SameHeading(float a, float b, float tolerance = 0.01f) {
  // The shorter way round the circle counts: 359.995 and 0.002 differ by 359.993, which becomes
  // 0.007 and is within the default tolerance.
  const float difference = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(difference, 360 - difference) < tolerance;
}

class HoopBlockerTest : public BlockerFixture {
 protected:
  // A hoop whose opening block is over.
  HoopBlocker& RestingHoop(bool single = false) {
    HoopBlocker& hoop = Hoop(1);
    // The opening block has already begun at this point, so the setting is there for the blocks
    // that the test starts itself.
    hoop.singleAnimation = single;
    Seconds(3);
    EXPECT_FALSE(hoop.IsBlocking());
    return hoop;
  }
};

TEST_F(HoopBlockerTest, ItMakesABlockByItselfWhenItComesAlive) {
  HoopBlocker& hoop = Hoop(1);
  const int& completions = Completions(hoop);
  EXPECT_TRUE(hoop.IsBlocking());
  EXPECT_EQ(hoop.PassedBlockCount(), 1);
  // 2.1 s are 126 frames, so this stops one frame short of the end.
  Frames(125);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(completions, 1) << "one step period, 2.1 s, after the block began";
}

TEST_F(HoopBlockerTest, TwoBlocksAtRestBeginAtZeroAndTwoPointOneAndEndAtFourPointTwo) {
  HoopBlocker& hoop = RestingHoop();
  const int& completions = Completions(hoop);
  hoop.SetActionSettings(2, 1);
  hoop.StartBlocking();
  // The steps add up to 0, 125, 126, 251 and 252 frames, one frame before and right at 2.1 s and
  // 4.2 s. When the action ends, the block count falls back to 0.
  const struct {
    int frames;
    int blocks;
    int completions;
  } timeline[] = {{0, 1, 0}, {125, 1, 0}, {1, 2, 0}, {125, 2, 0}, {1, 0, 1}};
  for (const auto& step : timeline) {
    Frames(step.frames);
    EXPECT_EQ(hoop.PassedBlockCount(), step.blocks);
    EXPECT_EQ(completions, step.completions);
  }
  EXPECT_TRUE(SameHeading(Yaw(hoop.Owner()), 180)) << "back at rest";
}

TEST_F(HoopBlockerTest, ATwoStepBlockFacesAwayBetweenItsHalfTurnsAndTheNextTurnsTheOtherWay) {
  HoopBlocker& hoop = RestingHoop();
  hoop.SetActionSettings(2, 1);
  hoop.StartBlocking();
  Frames(9);  // 0.15 s into the first half turn
  // The sign of the distance from rest tells the direction of the turn. The bounds make sure that
  // the hoop has moved, and that it is not yet half way round, where the sign would say nothing.
  const float firstTurn = Yaw(hoop.Owner()) - 180;
  EXPECT_GT(std::fabs(firstTurn), 0.5f);
  EXPECT_LT(std::fabs(firstTurn), 179.5f);
  Seconds(0.4);  // 0.55 s: in the pause
  EXPECT_TRUE(SameHeading(Yaw(hoop.Owner()), 0)) << "the board faces the shooter";
  Seconds(0.6);  // 1.15 s: the block is over
  EXPECT_TRUE(SameHeading(Yaw(hoop.Owner()), 180));
  // Samples the second block at the same 0.15 s as the first, so that the two signs can be
  // compared.
  Seconds(0.95 + 0.15);  // 2.25 s: 0.15 s into the next block
  const float secondTurn = Yaw(hoop.Owner()) - 180;
  EXPECT_GT(std::fabs(secondTurn), 0.5f);
  EXPECT_LT(firstTurn * secondTurn, 0) << "the other way round";
}

TEST_F(HoopBlockerTest, SingleTurnsFollowEachOtherWithoutAPauseInAlternateDirections) {
  HoopBlocker& hoop = RestingHoop(true);
  const int& completions = Completions(hoop);
  // The wait of 1 s given here does not part single turns; the second follows the first directly.
  hoop.SetActionSettings(2, 1);
  hoop.StartBlocking();
  // Taken early, because a whole turn passes the half way mark and the distance from 180 then
  // changes its sign.
  Frames(3);  // 0.05 s into the first whole turn
  const float first = Yaw(hoop.Owner()) - 180;
  EXPECT_GT(std::fabs(first), 0.5f);
  EXPECT_LT(std::fabs(first), 179.5f);
  Frames(19);  // 0.05 s into the second, which began as the first ended
  const float second = Yaw(hoop.Owner()) - 180;
  EXPECT_GT(std::fabs(second), 0.5f);
  EXPECT_LT(first * second, 0) << "the other way round";
  // 3, 19 and 13 frames make 35, one short of the 36 in 0.6 s.
  Frames(13);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(completions, 1) << "at 0.6 s: two turns of 0.3 s";
  Seconds(0.5);
  EXPECT_TRUE(SameHeading(Yaw(hoop.Owner()), 180));
}

TEST_F(HoopBlockerTest, StoppingHaltsATwoStepTurnPartWayAndSwitchingOffStopsTheChain) {
  HoopBlocker& hoop = RestingHoop();
  const int& completions = Completions(hoop);
  hoop.SetActionSettings(0, 1);  // no end of its own
  hoop.StartBlocking();
  Frames(9);
  hoop.StopBlocking();
  EXPECT_EQ(completions, 1);
  const float stopped = Yaw(hoop.Owner());
  // Long enough for the rest of the block to have played out if any of it were still running.
  Seconds(2);
  EXPECT_FLOAT_EQ(Yaw(hoop.Owner()), stopped) << "the turn stops where it stands";
  EXPECT_FALSE(hoop.IsBlocking());

  hoop.StartBlocking();
  // Covers two step periods of 2.1 s, so the chain has gone on by itself more than once.
  Seconds(5);
  EXPECT_TRUE(hoop.IsBlocking()) << "blockCount 0 blocks until stopped";
  hoop.Owner().SetActive(false);
  EXPECT_EQ(completions, 2) << "switching off ends the action";
  EXPECT_FALSE(hoop.IsBlocking());
}

TEST_F(HoopBlockerTest, StartingWhileAChainIsPendingReplacesThatChain) {
  HoopBlocker& hoop = Hoop(1);  // its opening block runs
  const int& completions = Completions(hoop);
  Seconds(1);
  hoop.SetActionSettings(3, 1);
  hoop.StartBlocking();  // block 2 of 3 now; the opening chain's step at 2.1 s is gone
  // Starting again does not reset the count: the opening block was the first, this is the second.
  EXPECT_EQ(hoop.PassedBlockCount(), 2);
  // The opening chain's next step would fall 1.1 s, or 66 frames, into this stretch. Had it
  // survived, the count would already be 3.
  Frames(125);
  EXPECT_EQ(hoop.PassedBlockCount(), 2);
  Frames(1);
  EXPECT_EQ(hoop.PassedBlockCount(), 3);
  Frames(126);
  EXPECT_EQ(completions, 1);
  Seconds(10);
  EXPECT_EQ(completions, 1) << "only one chain ran";
}

TEST_F(HoopBlockerTest, AHitSoundsAndWithVibrationOnPlaysTheFailureHaptic) {
  // The fixture's engine has no physics, and this test needs real contacts.
  platform::PhysicsWorld::Install(engine);
  HoopBlocker& hoop = RestingHoop();
  // Lets a new ball fall on the board from 1 m above its centre and removes it after a second, so
  // that it cannot add hits to the next drop.
  auto drop = [&] {
    platform::GameObject& ball = engine.CreateObject("Ball");
    const glm::vec3 board = hoop.Owner().FindChild("Board")->GetTransform().Position();
    ball.GetTransform().SetPosition(board + glm::vec3(0, 1.0f, 0));
    ball.AddComponent<platform::RigidBody>(0.6f);
    ball.AddComponent<platform::SphereCollider>(0.12f);
    engine.AwakenNewObjects();
    Seconds(1);
    engine.DestroyNow(ball);
  };
  drop();
  EXPECT_EQ(SoundsOf(hoop.Owner()).size(), 1u);
  const auto haptics = engine.Events().OfKind("haptic");
  ASSERT_EQ(haptics.size(), 1u);
  EXPECT_EQ((*haptics[0]->fields)["pattern"], "failure");
  vibration.SetValue(false);
  drop();
  // Both checks count from the beginning of the test: the second hit adds a sound, while the
  // haptic is still the one from the first.
  EXPECT_EQ(SoundsOf(hoop.Owner()).size(), 2u);
  EXPECT_EQ(engine.Events().OfKind("haptic").size(), 1u) << "sound only";
}

}  // namespace
}  // namespace hoopcraft::testing
