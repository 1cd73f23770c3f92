/*
 * Plays a tap-controlled shooter frame by frame and checks the power meter, the aim, the waiting
 * ball, the camera and the choice of position. The first tests call the sweep and aim arithmetic
 * directly with fixed numbers. The others go through TapShootingWorld: Start() awakens the
 * objects, Tap() runs one frame with a finger down, and Result() raises an outcome for the object
 * thrown last, so it needs a throw before it. Settings that differ from the defaults go in before
 * Start(), because the first ball is placed there.
 */
#include "shooting/shooter_v3.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "core/constants/data_keys.h"
#include "platform/physics/cloth_net.h"
#include "platform/scene/transform.h"
#include "platform/storage/persistent_store.h"
#include "shooting/movement_helpers.h"
#include "shooting/power_sweep.h"
#include "shooting/tap_aim.h"
#include "shooting/tap_shooting_world.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::TapShootingWorld;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- The sweep -------------------------------------------------------------------------------

TEST(PowerSweepTest, AtSensitivityOneItCrossesTheMeterInFiveSecondsAndComesBackInFiveMore) {
  // The power is passed in and handed back, while the direction is kept in the sweep; a fresh
  // sweep goes upwards.
  Helpers::PowerSweep sweep;
  constexpr float kFrame = 1.0f / 60;
  float power = 0;
  power = sweep.Advance(power, 1, kFrame);
  EXPECT_NEAR(power, 1.0f / 3, 1e-5f) << "a third of a point a frame";
  int frames = 1;
  // One crossing takes 100 / (1/3) = 300 frames. The limit of 1000 ends the loop if the direction
  // does not change.
  while (sweep.Direction() > 0 && frames < 1000) {
    power = sweep.Advance(power, 1, kFrame);
    ++frames;
  }
  // Exact equality needs the last step to be cut off at 100; 300 rounded float steps may not sum
  // to it, hence the tolerance on the frame count.
  EXPECT_EQ(power, 100) << "it stops at the end, not past it";
  EXPECT_NEAR(frames, 300, 1) << "five seconds up";
  while (sweep.Direction() < 0 && frames < 1000) {
    power = sweep.Advance(power, 1, kFrame);
    ++frames;
  }
  EXPECT_EQ(power, 0);
  EXPECT_NEAR(frames, 600, 2) << "and five down";
}

TEST(PowerSweepTest, ReachCountsTheFramesToTheNearestPassAndTurnsAtTheEnds) {
  constexpr float kFrame = 1.0f / 60;
  const Helpers::PowerSweep upwards;
  // 2/3 of a point a frame at sensitivity 2: from 40, 50 is 15 frames on.
  auto arrival = upwards.Reach(40, 50, 2, kFrame);
  ASSERT_TRUE(arrival);
  EXPECT_EQ(arrival->frames, 15);
  EXPECT_NEAR(arrival->exactFrames, 15, 1e-3);
  // From 40.5 the pass falls between frames 14 and 15, nearer 14.
  arrival = upwards.Reach(40.5f, 50, 2, kFrame);
  ASSERT_TRUE(arrival);
  EXPECT_EQ(arrival->frames, 14);
  EXPECT_NEAR(arrival->exactFrames, 14.25, 1e-3);
  // Above the power, going up: to 100 (75 frames), then back down to 50 (75 more).
  arrival = upwards.Reach(50.5f, 50, 2, kFrame);
  ASSERT_TRUE(arrival);
  // The way up is 49.5 points, or 74.25 frames, but the step that reaches 100 is cut short there
  // and still takes a whole frame: 75 up and 75 down make 150, not 149.25.
  EXPECT_NEAR(arrival->exactFrames, 150, 0.01);
  EXPECT_FALSE(upwards.Reach(40, 120, 2, kFrame)) << "never reached";
  EXPECT_EQ(upwards.Reach(50, 50, 2, kFrame)->frames, 0) << "already there";
  // Just past it, no nearer frame comes on this pass: now.
  arrival = upwards.Reach(50.2f, 50, 2, kFrame);
  // The pass was 0.2 / (2/3) = 0.3 frames ago, so the present frame is the nearest to it. From
  // 50.5 it was 0.75 frames ago, nearer to the frame before, so the next pass was counted instead.
  EXPECT_EQ(arrival->frames, 0);
  EXPECT_NEAR(arrival->exactFrames, -0.3, 1e-3);
}

// ---- The aim ---------------------------------------------------------------------------------

TEST(TapAimTest, PowerFiftyAimsAtTheTargetAndTheEndsAimOppositeWaysByTheRange) {
  const glm::vec3 from(0, 3, 0);
  const glm::vec3 target(0, 3, 6);
  ExpectNear(Helpers::TapAim::AimPoint(from, target, 50, 0.5f), target);
  // Subtracting the target leaves the sideways offset, (power - 50) / 50 of the range: 0.5 at
  // power 100, 0.25 at 75 and -0.25 at 25.
  const glm::vec3 full = Helpers::TapAim::AimPoint(from, target, 100, 0.5f) - target;
  const glm::vec3 threeQuarters = Helpers::TapAim::AimPoint(from, target, 75, 0.5f) - target;
  const glm::vec3 quarter = Helpers::TapAim::AimPoint(from, target, 25, 0.5f) - target;
  EXPECT_NEAR(glm::length(full), 0.5f, 1e-5f);
  ExpectNear(threeQuarters, full / 2.0f);
  ExpectNear(quarter, -threeQuarters);
  EXPECT_NEAR(full.y, 0, 1e-6f) << "across the throw, level";
  EXPECT_NEAR(full.z, 0, 1e-6f) << "perpendicular to a throw along z";
  // From below the target the line of throw tilts up and the swing across it shrinks.
  const glm::vec3 low = Helpers::TapAim::AimPoint({0, 0, 0}, target, 100, 0.5f) - target;
  // The throw (0, 3, 6) is sqrt(45) = 6.71 long and 6 of that is level, so the offset shrinks to
  // 0.5 * 6 / 6.71 = 0.447.
  EXPECT_NEAR(glm::length(low), 0.5f * 6 / std::sqrt(45.0f), 1e-5f);
}

TEST(TapAimTest, TheArcGrowsWithTheHorizontalDistance) {
  // The height is the third argument times the level distance over the fourth: 1 * 6 / 4 = 1.5.
  EXPECT_FLOAT_EQ(Helpers::TapAim::ArcHeight({0, 1, 0}, {0, 3, 6}, 1, 4), 1.5f);
  EXPECT_FLOAT_EQ(Helpers::TapAim::ArcHeight({0, 1, 0}, {0, 8, 6}, 1, 4), 1.5f)
      << "heights ignored";
  // The level distance joins x and z: 3 and 4 make 5, which gives 2 * 5 / 4 = 2.5.
  EXPECT_FLOAT_EQ(Helpers::TapAim::ArcHeight({3, 1, 0}, {0, 3, 4}, 2, 4), 2.5f);
}

// ---- Play ------------------------------------------------------------------------------------

class ShooterV3Test : public ::testing::Test {
 protected:
  // The values have to come in through the constructor, since the world creates its catalogue
  // while it is being built.
  explicit ShooterV3Test(const Catalogue::StartingValues& values = {}) : world(values) {}

  // Runs frames until a ball waits and the camera stands still, at most `seconds`.
  bool UntilReady(double seconds = 5) {
    return world.runner.RunUntil([this] { return shooter.TakesTaps(); }, seconds);
  }
  // Throws the waiting ball, reports `result` for it at once and waits for the next ball.
  void ThrowWith(std::string_view result) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(UntilReady());
    // The throw has to come before the result: Result() takes the last entry of `thrown`, which is
    // empty until then.
    world.Tap();
    world.Result(result);
    ASSERT_TRUE(UntilReady());
  }

  TapShootingWorld world;
  // Bound through `world`, which therefore has to be declared first.
  ShooterV3& shooter = *world.shooter;
};

TEST_F(ShooterV3Test, InInitTheFirstBallWaitsAtTheFirstPositionUnderTheCamera) {
  world.Start();
  EXPECT_TRUE(shooter.IsObjectSpawned());
  platform::GameObject* ball = shooter.LastPlacedObject();
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(ball->ActiveInHierarchy());
  EXPECT_EQ(ball->GetTransform().Position(), glm::vec3(0, 1, 0));
  // Gravity does not move a kinematic body, so the ball hangs in place until it is thrown.
  EXPECT_TRUE(ball->GetComponent<platform::RigidBody>()->IsKinematic());
  // 1.6 above and 2.5 behind the ball, on the line from the target through it, looking at
  // the target lowered by the offset.
  ExpectNear(world.CameraTransform().Position(), {0, 2.6f, -2.5f});
  ExpectNear(world.CameraTransform().Forward(),
             glm::normalize(glm::vec3(0, 2.5f, 6) - glm::vec3(0, 2.6f, -2.5f)));
  EXPECT_EQ(world.Var<glm::vec3>("shooterPosition").Value(), glm::vec3(0, 1, 0));
  EXPECT_EQ(world.Var<glm::vec3>("hoopPosition").Value(), TapShootingWorld::kTarget);
  ASSERT_TRUE(shooter.Pool().has_value());
  EXPECT_EQ(shooter.Pool()->Pool().size(), 5u);
}

TEST_F(ShooterV3Test, ATapBelowTheButtonsInInitThrowsWithThePowerOfThatMomentAndStartsPlay) {
  world.Start();
  world.runner.Step(30);
  // Read before the tap and used for the expected aim below, so the sweep must not step on ahead
  // of the throw within the tap's frame.
  const float power = world.Power();
  ASSERT_GT(power, 0) << "the power sweeps while the level waits";
  platform::GameObject* ball = shooter.LastPlacedObject();

  // Viewport heights count up from the bottom; 0.79 is just under the strip that begins at 0.8,
  // where the next test taps.
  world.Tap({0.5f, 0.79f});
  EXPECT_EQ(world.State().Value(), GameState::GameStarted);
  EXPECT_THAT(world.thrown, ElementsAre(ball));
  EXPECT_FALSE(shooter.IsObjectSpawned());
  EXPECT_EQ(world.Var<int32_t>("allShootCountInCurrentLevel").Value(), 1);
  auto* body = ball->GetComponent<platform::RigidBody>();
  EXPECT_FALSE(body->IsKinematic());
  const glm::vec3 aim = shooter.GetCalculatedTargetPosition(power);
  const auto launch = Helpers::MovementHelpers::CalculateLaunchData(
      {0, 1, 0}, aim, shooter.ArcHeight(aim), true, -9.81f);
  // This world has no physics installed, so gravity has not yet changed the launch velocity.
  ExpectNear(body->Velocity(), launch.initialVelocity, 1e-3f);
  EXPECT_LT(power, 50) << "this power aims to one side";
  EXPECT_NE(aim.x, TapShootingWorld::kTarget.x);
}

TEST_F(ShooterV3Test, ATapInTheTopFifthThrowsNothingAndHoldsThePowerForThatFrame) {
  world.Start();
  world.runner.Step(10);
  const float before = world.Power();
  world.Tap({0.5f, 0.8f});
  EXPECT_EQ(world.Power(), before);
  EXPECT_TRUE(world.thrown.empty());
  EXPECT_EQ(world.State().Value(), GameState::Init);
  world.runner.Step();
  EXPECT_GT(world.Power(), before) << "the next frame sweeps on";
}

TEST_F(ShooterV3Test, AfterAThrowTheCameraMovesOnAndTheNextBallWaitsWhereItArrives) {
  world.Start();
  world.Tap();
  world.Result("onScoredTheShot");
  const float wait = world.Var<float>("power").Value();
  // Already true here, although the move itself begins only 2 s after the throw.
  ASSERT_TRUE(shooter.IsCameraMoving());
  // Taps go unheard until the camera has arrived.
  world.runner.Step(60);
  world.Tap();
  EXPECT_EQ(world.thrown.size(), 1u);
  EXPECT_EQ(world.Power(), wait) << "the sweep waits with the taps";

  ASSERT_TRUE(UntilReady());
  EXPECT_EQ(shooter.ShootingPositionIndex(), 1);
  EXPECT_EQ(shooter.LastPlacedObject()->GetTransform().Position(), glm::vec3(-3, 1, 1));
  ExpectNear(world.CameraTransform().Position(), shooter.CamerasTargetPosition());
  // The camera stands behind the new position, looking at the target.
  const glm::vec3 away = glm::normalize(glm::vec3(-3, 0, 1) - glm::vec3(0, 0, 6));
  // The unit vector from the target is (-3, 0, -5) / 5.83, so 2.5 of it from the position puts the
  // camera at about (-4.29, 2.6, -1.14). Heights are left out of the direction, which keeps the
  // distance behind the ball level.
  ExpectNear(shooter.CamerasTargetPosition(), glm::vec3(-3, 2.6f, 1) + away * 2.5f);
  // 2 s to the move, 0.6 s of it, and the ball is placed at 2.4 s, while it moves.
  EXPECT_NEAR(world.engine.Time().Time(), 2.6 + 1.0 / 60, 0.05);
}

TEST_F(ShooterV3Test, TheShooterKeepsItsPlaceAfterAMissAndGoesRoundThePositionsOnBaskets) {
  world.Start();
  std::vector<int> visited;
  for (std::string_view result : {"onMissedTheShot", "onScoredTheShot", "onMissedTheShot",
                                  "onScoredTheShot", "onScoredTheShot", "onScoredTheShot"}) {
    ThrowWith(result);
    visited.push_back(shooter.ShootingPositionIndex());
  }
  // From 0: a miss stays at 0, a basket moves to 1, a miss stays, two baskets lead to 2 and then
  // past the last of three positions back to 0, and the last basket to 1.
  EXPECT_THAT(visited, ElementsAre(0, 1, 1, 2, 0, 1));
}

TEST_F(ShooterV3Test, AResultThatComesAfterThePositionChangeLeavesThePreviousResultInForce) {
  world.Start();
  ThrowWith("onScoredTheShot");
  ASSERT_EQ(shooter.ShootingPositionIndex(), 1);
  world.Tap();
  // The miss arrives only after the change: the basket before it still counts.
  world.runner.RunSeconds(2.1);
  world.Result("onMissedTheShot");
  ASSERT_TRUE(UntilReady());
  EXPECT_EQ(shooter.ShootingPositionIndex(), 2);
}

TEST_F(ShooterV3Test, PausedStopsTheSweepAndTheReturnResumesItUpwardsFromThere) {
  world.Start();
  // Play is started by hand, so the first ball is still waiting when the tap comes during the
  // pause.
  world.State().SetValue(GameState::GameStarted);
  // Up to 100 and on the way down.
  world.runner.RunUntil([this] { return shooter.Sweep().Direction() < 0; }, 10);
  world.runner.Step(10);
  const float paused = world.Power();
  // At exactly 100 the power could not rise any further, and the last check would prove nothing.
  ASSERT_LT(paused, 100);
  world.State().SetValue(GameState::Paused);
  world.runner.Step(60);
  EXPECT_EQ(world.Power(), paused);
  EXPECT_FALSE(shooter.TakesTaps());
  world.Tap();
  EXPECT_TRUE(world.thrown.empty()) << "a tap while paused throws nothing";
  world.State().SetValue(GameState::GameStarted);
  world.runner.Step();
  // The sweep was on its way down when play paused, so a higher power shows that the direction was
  // reset.
  EXPECT_GT(world.Power(), paused) << "upwards again";
}

TEST_F(ShooterV3Test, WhileTimeStandsStillATapIsForWhatCoversTheCourtAndThrowsNothing) {
  world.Start();
  world.engine.Time().SetTimeScale(0);  // an advert over the court
  world.runner.Step(5);
  EXPECT_FALSE(shooter.TakesTaps());
  world.Tap();
  EXPECT_TRUE(world.thrown.empty());
  // A tap that throws in Init also starts play, so an unchanged state confirms that this one was
  // ignored.
  EXPECT_EQ(world.State().Value(), GameState::Init);
  world.engine.Time().SetTimeScale(1);
  world.runner.Step();
  world.Tap();
  EXPECT_EQ(world.thrown.size(), 1u);
}

TEST_F(ShooterV3Test, GameOverSwitchesTheWaitingBallOffOnePointTwoSecondsLater) {
  world.Start();
  platform::GameObject* ball = shooter.LastPlacedObject();
  world.State().SetValue(GameState::GameOver);
  // 1.2 s is 72 frames; looking at 71 and at 73 leaves one frame for rounding in the summed time.
  world.runner.Step(71);
  EXPECT_TRUE(ball->ActiveInHierarchy()) << "after 71 frames";
  world.runner.Step(2);
  EXPECT_FALSE(ball->ActiveInHierarchy()) << "after 1.2 s";
  world.Tap();
  EXPECT_TRUE(world.thrown.empty());
}

TEST_F(ShooterV3Test, ANewLevelCallsOffAPendingMoveAndPutsTheWaitingBallAway) {
  world.Start();
  ThrowWith("onScoredTheShot");
  world.Tap();
  world.Result("onScoredTheShot");
  world.State().SetValue(GameState::GameComplete);
  // This stops when the ball is placed at 2.4 s, so the camera's move, which ends at 2.6 s, is
  // still under way when Init arrives.
  ASSERT_TRUE(world.runner.RunUntil([this] { return shooter.IsObjectSpawned(); }, 5));
  ASSERT_EQ(shooter.LastPlacedObject()->GetTransform().Position(), glm::vec3(3, 1, 1));
  world.State().SetValue(GameState::Init);
  int waiting = 0;
  for (const platform::ObjectRef& copy : shooter.Pool()->Pool()) {
    // An empty reference is ruled out before it is used. The kinematic test tells waiting balls
    // from thrown ones that are still in play.
    const bool hangs = copy && copy->ActiveInHierarchy() &&
                       copy->GetComponent<platform::RigidBody>()->IsKinematic();
    waiting += hangs ? 1 : 0;
  }
  EXPECT_EQ(waiting, 1) << "no ball hangs on where the player stood";
  EXPECT_EQ(shooter.LastPlacedObject()->GetTransform().Position(), glm::vec3(0, 1, 0));
  EXPECT_EQ(shooter.ShootingPositionIndex(), 0);
  // No frame has run since the state changed, so the ball, the index and the camera must all be
  // reset within SetValue() itself.
  EXPECT_TRUE(shooter.TakesTaps());
  ExpectNear(world.CameraTransform().Position(), {0, 2.6f, -2.5f});

  // A throw whose level is restarted before the shooter moves on leaves it at position 0.
  world.Tap();
  world.Result("onScoredTheShot");
  world.runner.RunSeconds(0.5);
  world.State().SetValue(GameState::Init);
  // 3 s outlasts the 2 s and 2.4 s waits of the throw, so a timer that was not called off would
  // show up here.
  world.runner.RunSeconds(3);
  EXPECT_EQ(shooter.ShootingPositionIndex(), 0);
  EXPECT_EQ(shooter.LastPlacedObject()->GetTransform().Position(), glm::vec3(0, 1, 0));
  ExpectNear(world.CameraTransform().Position(), {0, 2.6f, -2.5f});
}

class ShooterV3NetTest : public ShooterV3Test {
 protected:
  // The thrown balls stay in play long enough for several to be about.
  ShooterV3NetTest() : ShooterV3Test({{"ballLifeTime", 30.0f}}) {}
};

TEST_F(ShooterV3NetTest, TheNetsMeetTheTwoNewestBallsOnly) {
  platform::GameObject& netObject = world.engine.CreateObject("Net");
  auto& net = netObject.AddComponent<platform::ClothNet>();
  world.engine.Assets().Get<platform::ValueList<platform::ClothNet*>>("netsList").Add(&net);
  world.Start();
  // Two throws with their waits take about 5.2 s, well within the 30 s lifetime, so both balls are
  // still listed.
  for (int i = 0; i < 2; ++i) ThrowWith("onMissedTheShot");
  auto& balls =
      world.engine.Assets().Get<platform::ValueList<platform::SphereCollider*>>("ballColliderList");
  ASSERT_EQ(balls.Count(), 3) << "two thrown and one waiting";
  world.Tap();
  // The third ball has just been thrown and the next one is 2.4 s away, so the last entry is the
  // ball in flight. The net is expected to hold the newest first.
  const int count = balls.Count();
  EXPECT_THAT(net.SphereColliders(), ElementsAre(balls.Get(count - 1), balls.Get(count - 2)));
}

TEST_F(ShooterV3Test, SwitchedOffItDestroysItsBallsAndStopsItsTimers) {
  world.Start();
  world.Tap();
  // Copied before the switch-off, because the shooter gives up its pool then; the references read
  // as empty once their objects are destroyed.
  std::vector<platform::ObjectRef> copies = shooter.Pool()->Pool();
  shooter.Owner().SetActive(false);
  for (const platform::ObjectRef& copy : copies) EXPECT_FALSE(copy) << "destroyed at once";
  const float power = world.Power();
  // Long enough for the waits begun by the tap to run out, had they been left running.
  world.runner.RunSeconds(3);
  EXPECT_EQ(world.Power(), power);
  EXPECT_EQ(shooter.LastPlacedObject(), nullptr);
}

class ShooterV3InPlaceTest : public ShooterV3Test {
 protected:
  // The base constructor has built the world and bound `shooter` by now, and Start() has not run
  // yet, so the setting is in place for the first ball.
  ShooterV3InPlaceTest() : ShooterV3Test({}) { shooter.animateCameraOnPositionChange = false; }
};

TEST_F(ShooterV3InPlaceTest, WithoutTheCameraMoveTheShooterStaysAndTapsAreHeardAtOnce) {
  world.Start();
  world.Tap();
  world.Result("onScoredTheShot");
  EXPECT_FALSE(shooter.IsCameraMoving());
  ASSERT_TRUE(UntilReady());
  // Even a basket does not change the position here, unlike in the tests with the camera move.
  EXPECT_EQ(shooter.ShootingPositionIndex(), 0);
}

class ShooterV3RandomTest : public ShooterV3Test {
 protected:
  ShooterV3RandomTest() { shooter.shootFromRandomPosition = true; }
};

TEST_F(ShooterV3RandomTest, AtRandomEveryPositionComesUpAndOneMayComeTwiceInARow) {
  shooter.shootFromPositions = {{0, 1, 0}, {-3, 1, 1}, {3, 1, 1}, {0, 1, -2}};
  world.Start();
  std::set<int> seen;
  bool repeated = false;
  // The starting index serves only as the first value to compare with; `seen` takes in positions
  // reached after a throw.
  int last = shooter.ShootingPositionIndex();
  // If the draws are even, a given position stays out of 24 throws with a chance of 0.75^24, about
  // 0.1 %.
  for (int i = 0; i < 24; ++i) {
    ThrowWith("onScoredTheShot");
    const int index = shooter.ShootingPositionIndex();
    repeated = repeated || index == last;
    seen.insert(index);
    last = index;
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
  EXPECT_TRUE(repeated);
}

// ---- The throwable ---------------------------------------------------------------------------

class ShooterV3RewardTest : public ::testing::Test {
 protected:
  ShooterV3RewardTest() {
    // The store has to be in place before Start(), when the saved index takes effect.
    world.engine.SetService(
        platform::PersistentStore::Open(dir.Path() / "save.db", world.engine.Log()));
    for (const char* name : {"Basketball", "Football", "Watermelon"}) {
      // `rewards` and the shared list are filled in the same order, so one index means the same
      // ball in both.
      rewards.push_back(&world.MakeBall(name));
      List().Add(rewards.back()->Ref());
    }
  }
  platform::ValueList<platform::ObjectRef>& List() {
    return world.engine.Assets().Get<platform::ValueList<platform::ObjectRef>>("rewardObjects");
  }
  std::string ThrownName() { return world.shooter->LastPlacedObject()->Name(); }

  // Declared before `world` so that it is destroyed after it: the store in the engine has its file
  // open in this directory.
  testing::TempDir dir;
  TapShootingWorld world;
  std::vector<platform::GameObject*> rewards;
};

TEST_F(ShooterV3RewardTest, TheSavedThrowableIsTheOneThrownFromTheFirstBallOn) {
  world.engine.Service<platform::PersistentStore>()->SaveInt(
      Constants::DataKeys::CurrentRewardObjectIndex, 2);
  world.Start();
  // The world's constructor had set this variable to "Ball"; the saved index, counted from 0,
  // replaces it with the third reward.
  EXPECT_EQ(world.Var<platform::ObjectRef>("shootingObject").Value(), rewards[2]->Ref());
  EXPECT_EQ(ThrownName(), "Watermelon");
}

TEST_F(ShooterV3RewardTest, AThrowableTakenDuringALevelIsThrownFromTheNextLevelOn) {
  world.Start();
  EXPECT_EQ(ThrownName(), "Ball") << "nothing unlocked: the court's own basketball";
  world.Var<platform::ObjectRef>("shootingObject").SetValue(rewards[1]->Ref());
  world.State().SetValue(GameState::GameComplete);
  // The name is checked without running a frame, so the return to Init has to place a ball of the
  // new kind at once.
  world.State().SetValue(GameState::Init);
  EXPECT_EQ(ThrownName(), "Football");
}

TEST_F(ShooterV3RewardTest, ASavedIndexBeyondTheListThrowsTheLastAndSaysSo) {
  // The list holds three entries, so 7 is brought down to the last index, 2.
  world.engine.Service<platform::PersistentStore>()->SaveInt(
      Constants::DataKeys::CurrentRewardObjectIndex, 7);
  world.Start();
  EXPECT_EQ(ThrownName(), "Watermelon");
  bool warned = false;
  // Log entries are recorded as events even with stderr output off. A warning of whatever wording
  // satisfies the check.
  for (const auto* event : world.engine.Events().OfKind("log")) {
    warned = warned || (*event->fields)["level"] == "warning";
  }
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace hoopcraft
