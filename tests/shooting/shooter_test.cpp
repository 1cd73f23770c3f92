/*
 * Drives the shooter through a small game world and checks the whole cycle of a throw. State
 * changes and swipes go in, and the tests read back shared variables, counted events, the list of
 * thrown balls and the balls themselves. The aim tests call the calculations directly, target
 * position first and required strength second, because the strength is measured to the offset
 * target. The play tests go through starting, throwing, hearing the result and waiting for the
 * next ball, and then interrupt that cycle with pauses, level ends, restarts and deactivation. The
 * last ones cover nets, destruction and set-up errors.
 */
#include "shooting/shooter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/app/build_flags.h"
#include "platform/physics/cloth_net.h"
#include "platform/scene/transform.h"
#include "shooting/movement_helpers.h"
#include "shooting/shooting_world.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ShootingWorld;

// Compares axis by axis, so a failure names the component that is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- The aim -------------------------------------------------------------------------------

class ShooterAimTest : public ::testing::Test {
 protected:
  // The shooter is sqrt(3² + 6²) = 6.708 m from the target, and 7.5 m stands for 100 percent, so
  // the required strength is 89.44. The offset target must be computed first, as the percentage is
  // derived from it.
  ShooterAimTest() {
    shooter.shootingPosition = {0, 0, 0};
    shooter.targetPosition = {0, 3, 6};
    shooter.targetPositionOffset = 0;
    shooter.shootersMaxDistanceFromTargetPosition = 7.5f;
    shooter.CalculateTargetPositionWithOffset();
    shooter.CalculateRequiredShootingPercentage();
  }

  ShootingWorld game;
  // Bound to the shooter inside the world, so it must stay declared after it.
  Shooter& shooter = *game.shooter;
};

TEST_F(ShooterAimTest, TheWorkedExampleGivesTheRequiredStrengthAndThreeAimPoints) {
  EXPECT_NEAR(game.Required(), std::sqrt(45.0f) / 7.5f * 100, 1e-4f);
  EXPECT_NEAR(game.Required(), 89.44f, 0.01f);
  const float required = game.Required();
  ExpectNear(shooter.GetShotPosition({0, required}), {0, 3, 6});
  // A throw 25 points too weak falls 25 * 0.016 = 0.4 m short. The error moves the aim along the
  // ground and leaves its height at 3.
  ExpectNear(shooter.GetShotPosition({0, required - 25}), {0, 3, 5.6f});
  // These accessors report the latest GetShotPosition call, so this check has to come before the
  // stronger shot below.
  ExpectNear(shooter.TargetPositionWithVerticalOffset(), {0, 3, 5.6f});
  ExpectNear(shooter.GetShotPosition({0, required + 25}), {0, 3, 6.4f});
  EXPECT_EQ(game.Var<glm::vec3>("hoopPosition").Value(), glm::vec3(0, 3, 6));
}

TEST_F(ShooterAimTest, EachPointOfErrorMovesTheAimAlongTheThrowAndSidewaysStrengthAcrossIt) {
  const float required = game.Required();
  // One point of error is worth 0.016 m along the throw. Sideways strength weighs a quarter of
  // that, 0.004 m per point, which makes 10 points 0.04 m.
  ExpectNear(shooter.GetShotPosition({0, required - 1}), {0, 3, 6 - 0.016f});
  // Seen from the shooter looking along +z, a positive sideways strength aims to the right.
  ExpectNear(shooter.GetShotPosition({10, required}), {0.04f, 3, 6});
  // The two stages are kept apart: the first holds the error along the throw, which is none here,
  // and the second adds the sideways part.
  ExpectNear(shooter.TargetPositionWithVerticalOffset(), {0, 3, 6});
  ExpectNear(shooter.TargetPositionWithVerticalAndHorizontalOffset(), {0.04f, 3, 6});
  ExpectNear(shooter.GetShotPosition({-10, required}), {-0.04f, 3, 6});
}

TEST_F(ShooterAimTest, TheTargetOffsetMovesTheAimPastTheTargetAndRaisesTheRequiredStrength) {
  // Raised level with the target, so that the throw is horizontal and the 0.5 m offset goes wholly
  // into z.
  shooter.shootingPosition = {0, 3, 0};
  shooter.targetPositionOffset = 0.5f;
  shooter.CalculateTargetPositionWithOffset();
  shooter.CalculateRequiredShootingPercentage();
  ExpectNear(shooter.TargetPositionWithOffset(), {0, 3, 6.5f});
  // The distance to the offset target is 6.5 m, giving 86.67 percent. Measured to the target
  // itself it would be 80.
  EXPECT_NEAR(game.Required(), 6.5f / 7.5f * 100, 1e-4f);
  ExpectNear(shooter.GetShotPosition({0, game.Required()}), {0, 3, 6.5f});
}

TEST_F(ShooterAimTest, TheRequiredStrengthIsWrittenThroughZeroSoThatAnEqualValueIsHeard) {
  std::vector<float> heard;
  auto subscription = game.Var<float>("requiredShootingPercentage").Observe([&](float value) {
    heard.push_back(value);
  });
  // The constructor has already stored 89.44, so this writes the same value again. The zero in
  // between is what turns it into a change that observers hear.
  shooter.CalculateRequiredShootingPercentage();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], 0.0f);
  EXPECT_NEAR(heard[1], 89.44f, 0.01f);
}

TEST_F(ShooterAimTest, TheArcIsTheLeastHeightUntilTheDistanceAsksForMore) {
  shooter.shootingHeightOffset = {0.5f, 1.2f};
  auto& required = game.Var<float>("requiredShootingPercentage");
  // The height is the larger of 0.5 and 1.2 * required / 100. The two meet at 41.67, so 41.6 still
  // gives 0.5 while 41.7 gives 0.5004. Nothing caps it above 100: 120 gives 1.44.
  const struct {
    float required;
    float height;
  } cases[] = {{0, 0.5f},  {20, 0.5f},  {41.6f, 0.5f}, {41.7f, 0.5004f},
               {50, 0.6f}, {100, 1.2f}, {120, 1.44f}};
  for (const auto& each : cases) {
    required.SetValue(each.required);
    EXPECT_NEAR(shooter.ArcHeight(), each.height, 1e-4f) << each.required;
  }
}

TEST_F(ShooterAimTest, AShooterStraightUnderTheTargetAimsStraightUpRatherThanAtNothing) {
  // Start and target share x and z, so there is no horizontal direction to move the aim along, and
  // normalising a zero vector would give NaN. Neither the 10 missing points nor the sideways
  // strength shifts the aim.
  shooter.shootingPosition = {0, 0, 6};
  shooter.CalculateTargetPositionWithOffset();
  shooter.CalculateRequiredShootingPercentage();
  const glm::vec3 aim = shooter.GetShotPosition({20, game.Required() - 10});
  EXPECT_TRUE(std::isfinite(aim.x) && std::isfinite(aim.y) && std::isfinite(aim.z));
  ExpectNear(aim, {0, 3, 6});
}

TEST(ShooterForceTest, DevelopmentBuildsCanForceEveryThrowOntoTheTarget) {
  ShootingWorld game;
  Shooter& shooter = *game.shooter;
  shooter.targetPosition = {0, 3, 6};
  shooter.forceToBasket = true;
  shooter.CalculateTargetPositionWithOffset();
  shooter.CalculateRequiredShootingPercentage();
  // A weak and crooked throw, so that an unforced aim lies clearly away from the target. The flag
  // stays set in both kinds of build, but it takes effect just in development builds.
  const glm::vec3 aim = shooter.GetShotPosition({30, 10});
  if (platform::kDevelopmentBuild) {
    ExpectNear(aim, {0, 3, 6});
  } else {
    EXPECT_GT(glm::length(aim - glm::vec3(0, 3, 6)), 1.0f);
  }
}

// ---- Shooting positions --------------------------------------------------------------------

TEST(ShooterPositionTest, WithOneAreaEveryPickLandsOnItsTopFace) {
  ShootingWorld game;
  // An area is given by centre and size: x runs from 0 to 2, z from 0 to 4, and the top face is at
  // 0.5 + 1 / 2 = 1.
  game.AddArea({1, 0.5f, 2}, {2, 1, 4});
  for (int i = 0; i < 200; ++i) {
    game.shooter->SetShootingPosition();
    const glm::vec3 at = game.shooter->shootingPosition;
    EXPECT_EQ(at.y, 1.0f);
    EXPECT_TRUE(at.x >= 0 && at.x <= 2 && at.z >= 0 && at.z <= 4) << at.x << ", " << at.z;
    EXPECT_EQ(game.Var<glm::vec3>("shooterPosition").Value(), at);
  }
}

TEST(ShooterPositionTest, WithThreeAreasTheFirstGetsFourPicksInSix) {
  ShootingWorld game(false, 12345);
  // The areas are centred at x = 0, 10 and 20 and are 1 wide, so dividing by 10 and rounding gives
  // the index of the area: 9.5 to 10.5 all become 1.
  for (int i = 0; i < 3; ++i) game.AddArea({10.0f * static_cast<float>(i), 0.5f, 0}, {1, 1, 1});
  constexpr int kPicks = 12000;
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < kPicks; ++i) {
    game.shooter->SetShootingPosition();
    ++counts[static_cast<int>(std::lround(game.shooter->shootingPosition.x / 10))];
  }
  // Standard error of a share of 2/3 over 12,000 picks is 0.43 points: allow five of them.
  EXPECT_NEAR(counts[0] / double(kPicks), 4.0 / 6, 0.02);
  // For a share of 1/6 the standard error is 0.34 points, so the same margin is nearly six of
  // them.
  EXPECT_NEAR(counts[1] / double(kPicks), 1.0 / 6, 0.02);
  EXPECT_NEAR(counts[2] / double(kPicks), 1.0 / 6, 0.02);
}

TEST(ShooterPositionTest, WithoutAreasOrRandomPicksThePositionStaysAndIsAnnounced) {
  ShootingWorld game;
  game.shooter->shootingPosition = {1, 2, 3};
  // With no area to pick from, the position is kept but still published, so listeners do not
  // depend on a pick having been made.
  game.shooter->SetShootingPosition();
  EXPECT_EQ(game.Var<glm::vec3>("shooterPosition").Value(), glm::vec3(1, 2, 3));
  game.AddArea({10, 0.5f, 0}, {1, 1, 1});
  // An area now exists, so the position staying put is due to this switch alone.
  game.shooter->shootFromRandomPositions = false;
  game.shooter->SetShootingPosition();
  EXPECT_EQ(game.shooter->shootingPosition, glm::vec3(1, 2, 3));
}

// ---- Balls, throws and the next ball --------------------------------------------------------

class ShooterPlayTest : public ::testing::Test {
 protected:
  ShooterPlayTest() {
    game.shooter->shootingPosition = {0, 1.9f, 0};
    game.shooter->targetPosition = {0, 3, 5};
    game.shooter->waitBeforeNextShoot = 0.5f;
    // The area spans x from -1 to 1 and z from 0.5 to 1.5, with its top at 1.9. The first
    // position, at z = 0, lies outside it, so a picked position can't be mistaken for the first
    // one.
    game.AddArea({0, 0.95f, 1}, {2, 1.9f, 1});
  }

  // Dereferences without a check, so it is meant for balls known to carry a rigid body.
  platform::RigidBody& BodyOf(platform::GameObject* ball) {
    return *ball->GetComponent<platform::RigidBody>();
  }

  ShootingWorld game{true};
};

TEST_F(ShooterPlayTest, GameStartedPlacesAHangingBallFromAFreshPoolOfFive) {
  game.Start();
  ASSERT_TRUE(game.shooter->IsBallWaiting());
  platform::GameObject* ball = game.shooter->LastPlacedBall();
  ASSERT_NE(ball, nullptr);
  EXPECT_NE(ball, game.ballTemplate);
  EXPECT_TRUE(ball->ActiveInHierarchy());
  EXPECT_EQ(ball->Parent(), nullptr) << "pool copies are top-level objects";
  EXPECT_EQ(ball->GetTransform().Position(), glm::vec3(0, 1.9f, 0)) << "the first position";
  EXPECT_TRUE(BodyOf(ball).IsKinematic());
  ASSERT_TRUE(game.shooter->BallPool().has_value());
  EXPECT_EQ(game.shooter->BallPool()->Pool().size(), 5u);
  EXPECT_EQ(game.CountOf("onBallCreated"), 1u);
  // The ball starts at 1.9 and the target is at 3, so the distance is the length of (0, 1.1, 5),
  // 5.12 m, or about 68 percent.
  EXPECT_NEAR(game.Required(), glm::length(glm::vec3(0, 1.1f, 5)) / 7.5f * 100, 1e-3f);
  EXPECT_EQ(game.shooter->ExactStrength(), glm::vec2(0, game.Required()));

  // Thirty frames of gravity would move a dynamic body, so an unchanged position shows that the
  // ball is really held.
  game.runner.Step(30);
  EXPECT_EQ(ball->GetTransform().Position(), glm::vec3(0, 1.9f, 0)) << "it hangs in place";
}

TEST_F(ShooterPlayTest, ASwipeLaunchesTheBallOnTheArcAndAnnouncesTheThrow) {
  game.Start();
  platform::GameObject* ball = game.shooter->LastPlacedBall();
  const float required = game.Required();
  game.Swipe({0, required});
  EXPECT_FALSE(game.shooter->IsBallWaiting());
  EXPECT_THAT(game.thrown, ElementsAre(ball));
  platform::RigidBody& body = BodyOf(ball);
  EXPECT_FALSE(body.IsKinematic());
  // The expected launch is worked out separately, with reclamation on and the arc height the
  // shooter reports for the current required strength.
  const auto launch = Helpers::MovementHelpers::CalculateLaunchData(
      {0, 1.9f, 0}, {0, 3, 5}, game.shooter->ArcHeight(), true, -9.81f);
  // The ball leaves faster upwards than the formula says, by half a substep of gravity. A body
  // whose velocity is stepped before its position falls g * h * t / 2 farther than the true
  // parabola, with h the substep, and this extra speed cancels that.
  const float raise = 0.5f * 9.81f * game.world->Substep();
  const glm::vec3 velocity = body.Velocity();
  EXPECT_NEAR(velocity.x, launch.initialVelocity.x, 1e-4f);
  EXPECT_NEAR(velocity.y, launch.initialVelocity.y + raise, 1e-4f);
  EXPECT_NEAR(velocity.z, launch.initialVelocity.z, 1e-4f);
  // The spin is read after a frame has run, then turned from world axes into the ball's own, so
  // the check holds whichever way the ball faces.
  game.runner.Step();
  const glm::vec3 spin =
      glm::inverse(ball->GetTransform().Rotation()) * BodyOf(ball).AngularVelocity();
  EXPECT_LT(spin.x, -1.0f) << "backspin about the ball's own left axis";
}

TEST_F(ShooterPlayTest, ThrowsAreIgnoredWithoutAWaitingBallOutOfPlayOrWithNoStrength) {
  // Wakes the shooter without starting play, so the swipe is ignored for lack of a ball and not
  // because nobody is listening.
  game.engine.AwakenNewObjects();
  game.Swipe({0, 60});
  EXPECT_TRUE(game.thrown.empty()) << "no ball yet";
  game.Start();
  game.Swipe({0, 0});
  EXPECT_TRUE(game.thrown.empty()) << "a zero swipe";
  // A rejected swipe must not use up the ball, or the player would be left with nothing to throw.
  EXPECT_TRUE(game.shooter->IsBallWaiting());
  game.State().SetValue(GameState::Paused);
  game.Swipe({0, 60});
  EXPECT_TRUE(game.thrown.empty()) << "while paused";
  // Resuming leaves the same ball waiting, so the next swipe throws it and the one after that
  // finds none.
  game.State().SetValue(GameState::GameStarted);
  game.Swipe({0, 60});
  game.Swipe({0, 60});
  EXPECT_EQ(game.thrown.size(), 1u) << "the second swipe finds no ball";
}

// With a base wait of 0.5 s, a score adds 1 s when the shooter waits for the result. When it does
// not, the clock starts at the throw and the result makes no difference.
struct DelayCase {
  bool waitCameraShake;
  const char* result;
  double seconds;  // from the throw (or the result, when waiting for it) to the next ball
};

TEST(ShooterDelayTest, TheNextBallComesAfterTheDelayForEachResultAndMode) {
  const DelayCase cases[] = {{true, "onScoredTheShot", 1.5},
                             {true, "onMissedTheShot", 0.5},
                             {false, "onScoredTheShot", 0.5},
                             {false, "onMissedTheShot", 0.5}};
  for (const DelayCase& each : cases) {
    ShootingWorld game;
    game.shooter->waitBeforeNextShoot = 0.5f;
    game.shooter->waitCameraShake = each.waitCameraShake;
    game.shooter->targetPosition = {0, 3, 5};
    game.Start();
    game.Swipe({0, game.Required()});
    if (each.waitCameraShake) {
      // More than the base wait is not needed here: a ball scheduled at the throw would show up
      // within these 0.5 s.
      EXPECT_EQ(game.FramesUntilNextBall(0.5), std::nullopt) << "nothing before the result";
      game.Result(each.result);
    } else {
      game.Result(each.result);  // heard, but the ball was already scheduled at the throw
    }
    const auto frames = game.FramesUntilNextBall();
    ASSERT_TRUE(frames.has_value());
    // Compared as an exact number of frames, so a ball that comes one frame early or late fails.
    EXPECT_EQ(*frames, platform::Runner::FramesFor(each.seconds))
        << each.result << (each.waitCameraShake ? " waiting" : "");
    EXPECT_EQ(game.CountOf("onBallCreated"), 2u);
  }
}

TEST_F(ShooterPlayTest, TheNextBallIsACopyFromThePoolAtANewPositionInTheArea) {
  game.Start();
  platform::GameObject* first = game.shooter->LastPlacedBall();
  game.Swipe({0, game.Required()});
  game.Result("onMissedTheShot");
  ASSERT_TRUE(game.FramesUntilNextBall().has_value());
  platform::GameObject* second = game.shooter->LastPlacedBall();
  // The first ball is still switched on and therefore not free, which forces the pool to give out
  // another copy.
  EXPECT_NE(second, first) << "the first is still in flight";
  const glm::vec3 at = second->GetTransform().Position();
  EXPECT_EQ(at.y, 1.9f);
  EXPECT_TRUE(at.x >= -1 && at.x <= 1 && at.z >= 0.5f && at.z <= 1.5f);
  EXPECT_EQ(game.Var<glm::vec3>("shooterPosition").Value(), at);

  first->SetActive(false);  // its life is over: back in the pool
  game.Swipe({0, game.Required()});
  game.Result("onMissedTheShot");
  ASSERT_TRUE(game.FramesUntilNextBall().has_value());
  EXPECT_EQ(game.shooter->LastPlacedBall(), first) << "the earliest free copy is reused";
  // Reusing the freed copy keeps the pool at its starting size, since it grows just when no copy
  // is free.
  EXPECT_EQ(game.shooter->BallPool()->Pool().size(), 5u);
}

TEST(ShooterLevelEndTest, ALevelEndCancelsThePendingBallAndTheNextStartPlacesOneAtTheLastPlace) {
  for (const std::string& end : {GameState::GameOver, GameState::GameComplete}) {
    ShootingWorld game;
    game.shooter->targetPosition = {0, 3, 5};
    game.AddArea({0, 0.95f, 1}, {2, 1.9f, 1});
    game.Start();
    game.Swipe({0, game.Required()});
    game.Result("onMissedTheShot");
    EXPECT_TRUE(game.shooter->IsNextBallPending());
    game.State().SetValue(end);
    EXPECT_FALSE(game.shooter->IsNextBallPending()) << end;
    // Three seconds is longer than any delay in use, so a ball that was merely postponed would be
    // caught too.
    EXPECT_EQ(game.FramesUntilNextBall(3), std::nullopt) << end;

    const glm::vec3 last = game.shooter->shootingPosition;
    // The handles are copied out, because the next start replaces the pool they come from.
    const std::vector<platform::ObjectRef> oldCopies = game.shooter->BallPool()->Pool();
    // Play starts again straight from the level's end, without passing through Init. That keeps
    // the last position, whereas Init would put the shooter back at the first.
    game.State().SetValue(GameState::GameStarted);
    EXPECT_EQ(game.CountOf("onBallCreated"), 2u) << end;
    EXPECT_EQ(game.shooter->LastPlacedBall()->GetTransform().Position(), last) << end;
    EXPECT_NE(game.shooter->BallPool()->Pool().front(), oldCopies.front()) << "a fresh pool";
  }
}

TEST_F(ShooterPlayTest, PausingAndResumingKeepsTheWaitingBallAndThePool) {
  game.Start();
  platform::GameObject* ball = game.shooter->LastPlacedBall();
  const platform::ObjectRef firstCopy = game.shooter->BallPool()->Pool().front();
  game.State().SetValue(GameState::Paused);
  // GameStarted is also the state a pause returns to, so the shooter must tell resuming from a new
  // start. Treating it as a start would refill the pool and hang a second ball over the first.
  game.State().SetValue(GameState::GameStarted);
  EXPECT_EQ(game.CountOf("onBallCreated"), 1u);
  EXPECT_EQ(game.shooter->LastPlacedBall(), ball);
  EXPECT_TRUE(game.shooter->IsBallWaiting());
  EXPECT_EQ(game.shooter->BallPool()->Pool().front(), firstCopy);
  EXPECT_EQ(game.ActiveBalls().size(), 1u);
}

TEST_F(ShooterPlayTest, ABallStillWaitingWhenPlayEndsIsPutAwaySoThatNoneHangsOverTheNext) {
  game.shooter->waitCameraShake = false;  // the next ball waits while the last one flies
  game.Start();
  game.Swipe({0, game.Required()});
  // The next ball was scheduled at the throw, so it arrives without a result being sent.
  ASSERT_TRUE(game.FramesUntilNextBall().has_value());
  platform::GameObject* waiting = game.shooter->LastPlacedBall();
  game.State().SetValue(GameState::GameOver);
  EXPECT_FALSE(waiting->ActiveInHierarchy());
  EXPECT_FALSE(game.shooter->IsBallWaiting());
  // From here a full restart follows. A ball left hanging from the earlier play would be counted
  // below together with the new one.
  game.State().SetValue(GameState::Init);
  game.State().SetValue(GameState::GameStarted);
  game.runner.Step();
  int hanging = 0;
  for (platform::GameObject* ball : game.ActiveBalls()) {
    // A kinematic body marks a ball that hangs and waits, while thrown balls are dynamic and are
    // not counted.
    hanging += ball->GetComponent<platform::RigidBody>()->IsKinematic() ? 1 : 0;
  }
  EXPECT_EQ(hanging, 1);
}

TEST_F(ShooterPlayTest, ARestartDuringPlayCancelsThePendingBallToo) {
  game.Start();
  game.Swipe({0, game.Required()});
  game.Result("onScoredTheShot");
  game.State().SetValue(GameState::Init);
  // Two seconds outlasts even the 1.5 s that follow a score, so the ball is shown to be cancelled
  // and not just late.
  EXPECT_EQ(game.FramesUntilNextBall(2), std::nullopt);
}

TEST_F(ShooterPlayTest, AResultHeardAfterTheLevelHasEndedPlacesNoBall) {
  game.Start();
  game.Swipe({0, game.Required()});
  // At this moment no ball is pending that could be cancelled. The shooter must therefore also
  // refuse to schedule one when the result comes in afterwards.
  game.State().SetValue(GameState::GameOver);  // the bomb, say, while the ball still flies
  game.Result("onMissedTheShot");
  EXPECT_EQ(game.FramesUntilNextBall(2), std::nullopt);
}

TEST_F(ShooterPlayTest, ANewLevelStartsWithNoBallOfTheLastOneOnTheCourtAndDropsItsPool) {
  game.Start();
  game.Swipe({0, game.Required()});
  // Handles do not keep their objects alive, so they can show later whether the balls were put
  // away or destroyed.
  const platform::ObjectRef flying = game.shooter->LastPlacedBall()->Ref();
  const std::vector<platform::ObjectRef> first = game.shooter->BallPool()->Pool();
  game.State().SetValue(GameState::GameComplete);
  EXPECT_TRUE(flying->ActiveInHierarchy()) << "the level's end leaves it flying";
  game.State().SetValue(GameState::Init);
  // The ball is switched off at Init, before the next GameStarted, so none is seen flying while
  // the new level is set up.
  EXPECT_FALSE(flying->ActiveInHierarchy()) << "the next level's start puts it away";
  game.State().SetValue(GameState::GameStarted);
  game.runner.Step();
  int alive = 0;
  // A handle to a destroyed object reads as false, so this counts survivors of the old pool.
  for (const platform::ObjectRef& copy : first) alive += copy ? 1 : 0;
  EXPECT_EQ(alive, 0) << "the old pool goes";
  EXPECT_EQ(game.ActiveBalls().size(), 1u) << "the new level's waiting ball alone";
}

TEST_F(ShooterPlayTest, EveryLevelsFirstBallIsAtTheCourtsFirstPlaceWhateverCameBefore) {
  const glm::vec3 firstPlace = game.shooter->shootingPosition;
  game.Start();
  EXPECT_EQ(game.Var<glm::vec3>("shooterPosition").Value(), firstPlace);
  game.Swipe({0, game.Required()});
  game.Result("onMissedTheShot");
  ASSERT_TRUE(game.FramesUntilNextBall().has_value());
  // Guards the rest of the test: if the shooter had not moved, returning to the first place would
  // prove nothing.
  ASSERT_NE(game.shooter->shootingPosition, firstPlace) << "the second ball is elsewhere";
  for (const std::string& end : {GameState::GameOver, GameState::GameComplete}) {
    game.State().SetValue(end);
    game.State().SetValue(GameState::Init);
    // The position is restored and published at Init already, before any ball is placed, so
    // listeners can follow it ahead of the start.
    EXPECT_EQ(game.Var<glm::vec3>("shooterPosition").Value(), firstPlace) << end;
    game.State().SetValue(GameState::GameStarted);
    EXPECT_EQ(game.shooter->LastPlacedBall()->GetTransform().Position(), firstPlace) << end;
  }
}

TEST_F(ShooterPlayTest, AnInactiveShooterHearsNothingAndLeavesNoBallHanging) {
  game.Start();
  platform::GameObject* waiting = game.shooter->LastPlacedBall();
  game.shooter->Owner().SetActive(false);
  // The ball is a top-level object, so switching off the shooter does not hide it through the
  // hierarchy. The shooter has to put it away itself.
  EXPECT_FALSE(waiting->ActiveInHierarchy());
  game.Swipe({0, game.Required()});
  EXPECT_TRUE(game.thrown.empty());
  // Switching the shooter on again must restore its listening, which the throw after a full
  // restart confirms.
  game.shooter->Owner().SetActive(true);
  game.State().SetValue(GameState::Init);
  game.State().SetValue(GameState::GameStarted);
  game.Swipe({0, game.Required()});
  EXPECT_EQ(game.thrown.size(), 1u);
}

// ---- The nets -------------------------------------------------------------------------------

TEST(ShooterNetTest, TheNetsCollideWithTheNewestBallsNewestFirst) {
  // Five balls exceed the limit of three and one stays below it, so both the cut-off and a short
  // list are covered.
  for (const int balls : {5, 1}) {
    ShootingWorld game(true);
    game.shooter->targetPosition = {0, 3, 5};
    game.shooter->ballCountToInteractWithNet = 3;
    platform::GameObject& netObject = game.engine.CreateObject("Net");
    auto& net = netObject.AddComponent<platform::ClothNet>();
    auto& nets = game.engine.Assets().Get<platform::ValueList<platform::ClothNet*>>("netsList");
    nets.Add(&net);
    std::vector<platform::SphereCollider*> older;
    for (int i = 0; i < balls - 1; ++i) {
      platform::GameObject& other = game.MakeBall("Other" + std::to_string(i));
      // Switched on one after another, which sets their age: the last of these is the newest
      // before the shooter's own ball.
      other.SetActive(true);
      older.push_back(other.GetComponent<platform::SphereCollider>());
    }
    game.Start();  // the shooter's ball is switched on last
    auto* newest = game.shooter->LastPlacedBall()->GetComponent<platform::SphereCollider>();
    game.Swipe({0, game.Required()});
    if (balls == 5) {
      // Of five active balls the net takes the shooter's and the two switched on just before it,
      // at indices 3 and 2. The two oldest are left out.
      EXPECT_THAT(net.SphereColliders(), ElementsAre(newest, older[3], older[2])) << balls;
    } else {
      // The list holds just the balls that exist and is not padded with empty entries up to the
      // limit.
      EXPECT_THAT(net.SphereColliders(), ElementsAre(newest)) << balls;
    }
  }
}

TEST(ShooterLifetimeTest, DestroyingTheShooterCancelsThePendingBall) {
  ShootingWorld game;
  game.shooter->targetPosition = {0, 3, 5};
  game.Start();
  game.Swipe({0, game.Required()});
  game.Result("onMissedTheShot");
  // The shooter goes at once while its next ball is still due. The frames that follow would run
  // the pending call on a destroyed object if it had not been cancelled.
  game.engine.DestroyNow(game.shooter->Owner());
  game.runner.Step(60);
  EXPECT_EQ(game.CountOf("onBallCreated"), 1u);
}

TEST(ShooterSetupTest, AStartWithNothingToThrowIsASetUpErrorThatLeavesNoBallWaiting) {
  struct Case {
    const char* name;
    // Takes the game as argument because the object has to be created in the engine of that case's
    // own world.
    std::function<platform::GameObject*(ShootingWorld&)> make;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"nothing", [](ShootingWorld&) { return nullptr; }, "holds no object to throw"},
      {"no rigid body", [](ShootingWorld& game) { return &game.engine.CreateObject("Crate"); },
       "'Crate' has no rigid body"},
      {"no sphere",
       [](ShootingWorld& game) {
         platform::GameObject& brick = game.engine.CreateObject("Brick");
         brick.AddComponent<platform::RigidBody>(1.0f);
         return &brick;
       },
       "'Brick' has no sphere collider"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    ShootingWorld game;
    platform::GameObject* object = each.make(game);
    // The null case becomes an empty reference, which is how the shared variable says that nothing
    // is set.
    game.Var<platform::ObjectRef>("shootingObject")
        .SetValue(object ? object->Ref() : platform::ObjectRef());
    // The shooter must be awake and listening before the state changes, or the start would pass
    // unheard and no error would come.
    game.engine.AwakenNewObjects();
    try {
      // The error comes straight out of setting the state, so listeners run within this call and
      // their exceptions reach whoever changed it.
      game.State().SetValue(GameState::GameStarted);
      ADD_FAILURE() << "started without a throwable";
    } catch (const std::logic_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(each.problem));
    }
    EXPECT_FALSE(game.shooter->IsBallWaiting());
    // The state may already be GameStarted despite the error, so a swipe is tried to show that a
    // failed start leaves nothing that could be thrown.
    game.Swipe({0, 60});
    game.runner.Step(2);
    EXPECT_EQ(game.CountOf("onShoot"), 0u);
  }
}

}  // namespace
}  // namespace hoopcraft
