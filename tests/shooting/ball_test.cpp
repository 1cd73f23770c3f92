/*
 * Checks how a thrown ball comes to its one result, a score or a miss, and how it gets ready for
 * the next throw. Both fixtures start a ShootingWorld, take the ball the shooter placed and throw
 * it with a swipe. BallTest then calls the ball's touch handlers by hand and compares the channels
 * raised, while BallStallTest lets physics run and waits for the miss that rest or leaving the
 * court brings. Switching a ball off and on stands for its way through the pool.
 */
#include "shooting/ball.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/app/runner.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/transform.h"
#include "shooting/shooting_world.h"

namespace hoopcraft {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::ShootingWorld;

// A thrown ball and tagged things for it to touch, with the journal's channel names only.
class BallTest : public ::testing::Test {
 protected:
  BallTest() {
    // Set before Start, after which the first ball is already placed.
    game.shooter->targetPosition = {0, 3, 5};
    game.Start();
    ball = game.shooter->LastPlacedBall();
    judge = ball->GetComponent<Ball>();
  }

  // Clears the journal afterwards, so that the throw's own events do not turn up in Raised.
  void Throw() {
    game.Swipe({0, game.Required()});
    game.journal.clear();
  }

  platform::GameObject& Tagged(const std::string& tag) {
    platform::GameObject& thing = game.engine.CreateObject(tag);
    thing.SetTag(tag);
    return thing;
  }

  // "T:<tag>" enters a trigger, "C:<tag>" collides.
  void Touch(const std::string& what) {
    // Drops the letter and the colon: "T:Coin" gives the tag "Coin". A first letter other than T
    // is taken as a collision.
    platform::GameObject& thing = Tagged(what.substr(2));
    if (what[0] == 'T') {
      judge->OnTriggerEnter(thing);
    } else {
      judge->OnCollisionEnter(thing);
    }
  }

  // Gives the channel names since the last call and empties the journal, so calling it also
  // discards what came before. The name is what follows the first space; a line without one is
  // kept whole, since npos + 1 is 0.
  std::vector<std::string> Raised() {
    std::vector<std::string> names;
    for (const std::string& line : game.journal) names.push_back(line.substr(line.find(' ') + 1));
    game.journal.clear();
    return names;
  }

  ShootingWorld game;
  platform::GameObject* ball = nullptr;
  Ball* judge = nullptr;
};

// One throw: its touches in the notation of Touch, and the channels expected from them, in order.
struct TouchCase {
  const char* name;
  std::vector<std::string> touches;
  std::vector<std::string> raised;
};

TEST_F(BallTest, TheResultIsDecidedOnceByTheScoreVolumesAndTheGround) {
  // The kind of touch matters as well as the tag: "T:Rim" and "C:Coin" raise nothing, and
  // "T:Ground" gives the miss without the ground hit. Scoring takes both volumes in either order,
  // and once a result stands only hits and coins are still reported.
  const std::vector<TouchCase> cases = {
      {"top then bottom",
       {"T:ScoreCheck/Top", "T:ScoreCheck/Bottom", "T:ScoreCheck/Top", "T:ScoreCheck/Bottom"},
       {"onScoredTheShot", "onLateScoredTheShot"}},
      {"bottom then top",
       {"T:ScoreCheck/Bottom", "T:ScoreCheck/Top"},
       {"onScoredTheShot", "onLateScoredTheShot"}},
      {"top only, then the ground",
       {"T:ScoreCheck/Top", "C:Ground"},
       {"onMissedTheShot", "onBallHitToTheGround"}},
      {"the ground after a score",
       {"T:ScoreCheck/Top", "T:ScoreCheck/Bottom", "C:Ground", "C:Ground"},
       {"onScoredTheShot", "onLateScoredTheShot", "onBallHitToTheGround", "onBallHitToTheGround"}},
      {"no score after a miss",
       {"C:Ground", "T:ScoreCheck/Top", "T:ScoreCheck/Bottom"},
       {"onMissedTheShot", "onBallHitToTheGround"}},
      {"a trigger on the ground decides too", {"T:Ground"}, {"onMissedTheShot"}},
      {"hits by kind, before and after the result",
       {"C:Rim", "C:Backboard", "C:Untagged", "C:Bomb", "C:XBlock", "C:Ground", "C:Rim", "T:Rim"},
       {"onBallHitToTheRim", "onBallHitToTheBackboard", "onBallHitToTheBomb",
        "onBallHitToTheXBlocker", "onMissedTheShot", "onBallHitToTheGround", "onBallHitToTheRim"}},
      {"every coin, also after the result",
       {"T:Coin", "T:ScoreCheck/Top", "T:ScoreCheck/Bottom", "T:Coin", "C:Coin"},
       {"onBallHitToTheCoin", "onScoredTheShot", "onLateScoredTheShot", "onBallHitToTheCoin"}},
  };
  for (const TouchCase& each : cases) {
    ball->SetActive(false);  // back to the pool, then handed out again: a fresh throw
    ball->SetActive(true);
    Throw();
    for (const std::string& touch : each.touches) Touch(touch);
    EXPECT_THAT(Raised(), ElementsAreArray(each.raised)) << each.name;
  }
}

TEST_F(BallTest, WithoutAMissChannelTheGroundLeavesTheResultOpen) {
  judge->onMissedTheShot = nullptr;
  Throw();
  Touch("C:Ground");
  // With no channel to raise, the ground hit does not close the result, so the two volumes below
  // can still score.
  EXPECT_TRUE(judge->IsResultOpen());
  Touch("T:ScoreCheck/Top");
  Touch("T:ScoreCheck/Bottom");
  EXPECT_THAT(Raised(),
              ElementsAre("onBallHitToTheGround", "onScoredTheShot", "onLateScoredTheShot"));
}

TEST_F(BallTest, ThrowingAnotherObjectEndsTheWaitOfAPlacedBallUntilItIsHandedOutAgain) {
  platform::GameObject& other = Tagged("Other");
  // The channel carries the object thrown. On hearing of another one the placed ball stops
  // listening, so the next raise, which does name it, goes unheard.
  game.Channel("onShoot").Raise(&other);
  game.Channel("onShoot").Raise(ball);
  EXPECT_FALSE(judge->IsThrown()) << "it no longer listens";
  // Longer than the 5 s lifetime, so a ball still active shows that none was running.
  game.runner.RunSeconds(6);
  EXPECT_TRUE(ball->ActiveInHierarchy()) << "no lifetime was started";

  ball->SetActive(false);
  ball->SetActive(true);
  game.Channel("onShoot").Raise(ball);
  EXPECT_TRUE(judge->IsThrown());
}

TEST_F(BallTest, ItSwitchesItselfOffWhenItsLifetimeEnds) {
  Throw();
  Touch("C:Ground");  // decided: a miss
  Raised();
  const int lifetime = platform::Runner::FramesFor(5.0);  // the catalogue's ballLifeTime
  // At 60 frames a second the lifetime is 300 frames: after 299 the ball must still be there, and
  // the next one takes it away.
  game.runner.Step(lifetime - 1);
  EXPECT_TRUE(ball->ActiveInHierarchy());
  game.runner.Step();
  EXPECT_FALSE(ball->ActiveInHierarchy());
  EXPECT_THAT(Raised(), Not(Contains("onMissedTheShot"))) << "a decided throw raises no second";
}

TEST_F(BallTest, AThrowStillOpenWhenItsLifetimeEndsIsAMissSoThatPlayGoesOn) {
  Throw();
  Touch("C:Rim");  // caught on the ring
  Touch("T:ScoreCheck/Top");
  // Discards the rim hit, so that only what the end of the lifetime raises is left. Neither the
  // rim nor the top volume alone decides a throw.
  Raised();
  std::vector<bool> activeWhenMissed;
  // Looks at the ball at the moment of the miss; after the run it is already off, and the order
  // could not be told.
  auto seen = game.Channel("onMissedTheShot").Observe([&](platform::GameObject* missed) {
    activeWhenMissed.push_back(missed->ActiveInHierarchy());
  });
  game.runner.RunSeconds(5);
  EXPECT_THAT(Raised(), ElementsAre("onMissedTheShot"));
  EXPECT_THAT(activeWhenMissed, ElementsAre(true)) << "the miss comes before the ball goes";
  EXPECT_FALSE(ball->ActiveInHierarchy());
  EXPECT_TRUE(game.FramesUntilNextBall().has_value()) << "the shooter places the next ball";
}

TEST_F(BallTest, ABallSwitchedOffBeforeItsLifetimeEndsRaisesNothingLater) {
  Throw();
  ball->SetActive(false);
  // Goes past the 5 s at which this open throw would have become a miss.
  game.runner.RunSeconds(6);
  EXPECT_THAT(Raised(), IsEmpty());
}

TEST_F(BallTest, ABallReusedFromThePoolStartsWithItsResultOpen) {
  Throw();
  Touch("T:ScoreCheck/Top");
  Touch("T:ScoreCheck/Bottom");
  EXPECT_TRUE(judge->IsScored());
  ball->SetActive(false);
  ball->SetActive(true);
  EXPECT_FALSE(judge->IsScored());
  EXPECT_TRUE(judge->IsResultOpen());
  EXPECT_FALSE(judge->IsThrown());
  Throw();
  // Only the bottom is touched: had the top from the previous throw been kept, this would score.
  Touch("T:ScoreCheck/Bottom");
  EXPECT_THAT(Raised(), IsEmpty()) << "the top of the last throw no longer counts";
}

TEST_F(BallTest, AWaitingBallSpinsByItsRotationSpeedEachFrameAndStopsWhenThrown) {
  const glm::vec3 perFrame =
      game.engine.Assets().Get<platform::Constant<glm::vec3>>("rotationSpeed").Value();
  // With a zero speed the comparison below would hold without any spin.
  ASSERT_GT(glm::length(perFrame), 0.0f);
  const glm::quat before = ball->GetTransform().Rotation();
  game.runner.Step(10);
  glm::quat expected = before;
  // The same product the ball has to make: one step per frame, multiplied on the right and so
  // about the ball's own axes. The dot product of two unit quaternions is close to 1 when they are
  // the same rotation.
  for (int i = 0; i < 10; ++i) expected = expected * platform::QuatFromEulerDegrees(perFrame);
  EXPECT_NEAR(glm::dot(ball->GetTransform().Rotation(), expected), 1.0f, 1e-5f);

  game.engine.Time().SetTimeScale(0);
  const glm::quat paused = ball->GetTransform().Rotation();
  // A spin scaled by play time would stand still at scale 0, and the dot product would stay at 1.
  game.runner.Step();
  EXPECT_LT(glm::dot(ball->GetTransform().Rotation(), paused), 1.0f - 1e-7f)
      << "the spin is per frame, not per second of play";
  game.engine.Time().SetTimeScale(1);

  Throw();
  const glm::quat thrown = ball->GetTransform().Rotation();
  game.runner.Step(10);
  EXPECT_NEAR(glm::dot(ball->GetTransform().Rotation(), thrown), 1.0f, 1e-6f);
}

// A thrown ball in a physics world with a ledge tagged "Rim" for it to be caught on, inside
// court bounds and with no ground: only the ball's own watch can end these throws early.
class BallStallTest : public ::testing::Test {
 protected:
  BallStallTest() : game(true) {
    platform::GameObject& ledge = game.engine.CreateObject("Ledge");
    ledge.SetTag("Rim");
    ledge.GetTransform().SetPosition({0, 3, 5});
    // The sizes are full lengths, so the box spans 0.5 to each side in x and its top lies at 3 +
    // 0.05 = 3.05.
    ledge.AddComponent<platform::BoxCollider>(glm::vec3(1, 0.1f, 1));
    // Set on the template before Start, so that the ball placed from it carries these bounds.
    game.ballTemplate->GetComponent<Ball>()->courtBounds =
        platform::Bounds{{-10, -0.5f, -10}, {10, 50, 20}};
    game.shooter->targetPosition = {0, 3, 5};
    game.Start();
    ball = game.shooter->LastPlacedBall();
    body = ball->GetComponent<platform::RigidBody>();
    game.Swipe({0, game.Required()});
    game.runner.Step();  // the throw's spin is given during the first step
  }

  // Puts the thrown ball down on the ledge, still (the throw's backspin would roll it off).
  void CatchOnTheRim() {
    // 3.05 is the top of the ledge, and 0.12 more is the height of the ball's centre above it.
    ball->GetTransform().SetPosition({0, 3.05f + 0.12f, 5});
    body->SetVelocity(glm::vec3(0));
    body->SetAngularVelocity(glm::vec3(0));
  }
  // Frames until the throw is a miss, or nullopt within `maxSeconds`.
  std::optional<int> FramesUntilMiss(double maxSeconds) {
    // Counts from the misses so far, so a second call in the same test asks whether another one
    // follows. A miss in the first frame run gives 1.
    const size_t before = game.CountOf("onMissedTheShot");
    for (int frame = 1; frame <= platform::Runner::FramesFor(maxSeconds); ++frame) {
      game.runner.Step();
      if (game.CountOf("onMissedTheShot") > before) return frame;
    }
    return std::nullopt;
  }

  ShootingWorld game;
  platform::GameObject* ball = nullptr;
  platform::RigidBody* body = nullptr;
};

TEST_F(BallStallTest, ABallAtRestOnTheRimIsAMissWithinHalfASecondNotAfterItsLifetime) {
  CatchOnTheRim();
  const std::optional<int> frames = FramesUntilMiss(5);
  ASSERT_TRUE(frames.has_value());
  // 30 frames at 60 a second are the half second.
  EXPECT_LE(*frames, 30);
  EXPECT_TRUE(game.FramesUntilNextBall(0.1).has_value()) << "play goes on at once";
  EXPECT_TRUE(ball->ActiveInHierarchy()) << "it lies there until its lifetime ends";
  // Six more seconds take in the end of the 5 s lifetime, which must find the throw already
  // decided.
  EXPECT_EQ(FramesUntilMiss(6), std::nullopt) << "one result per throw";
}

TEST_F(BallStallTest, RestDoesNotCountWhileTheGameStandsStill) {
  CatchOnTheRim();
  // A little rest is gathered before the pause, which then lasts far longer than the half second
  // that would make a miss.
  game.runner.Step(2);
  game.engine.Time().SetTimeScale(0);
  EXPECT_EQ(FramesUntilMiss(4), std::nullopt) << "paused, no time passes at rest";
  game.engine.Time().SetTimeScale(1);
  const std::optional<int> frames = FramesUntilMiss(1);
  ASSERT_TRUE(frames.has_value());
  EXPECT_LE(*frames, 30);
}

TEST_F(BallStallTest, TheTopOfAnArcIsNoRestAndLeavingTheCourtIsAMissAtOnce) {
  // Straight up from the ledge's side: it stops for an instant at the top, then falls past
  // the floor's level with nothing under it.
  ball->GetTransform().SetPosition({3, 1, 5});
  // At x = 3 the ball is clear of the ledge, whose box ends at 0.5, so nothing can catch it on the
  // way down.
  body->SetVelocity({0, 4, 0});
  int frame = 0;
  float lowest = 1;
  while (game.CountOf("onMissedTheShot") == 0 && frame < 300) {
    game.runner.Step();
    ++frame;
    // Overwritten in every frame without a miss, so it ends as the height one frame before it.
    // With the position after the loop this pins the miss to the first frame found below -0.5.
    if (game.CountOf("onMissedTheShot") == 0) lowest = ball->GetTransform().Position().y;
  }
  EXPECT_EQ(game.CountOf("onMissedTheShot"), 1u);
  EXPECT_LT(ball->GetTransform().Position().y, -0.5f) << "missed once out of the court";
  EXPECT_GE(lowest, -0.5f) << "and not before";
  EXPECT_GT(frame, 60) << "the arc's top did not count as rest";
}

}  // namespace
}  // namespace hoopcraft
