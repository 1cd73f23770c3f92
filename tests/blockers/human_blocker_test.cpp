/*
 * Follows a defender through an action: he moves to a point between the shooter and the hoop,
 * jumps at once and then once per period, reports the completion and goes back to where he waits.
 * A period is the length of his clip plus the wait, and the tests step to one frame before such a
 * moment and then onto it, at 60 frames a second. The shooter's and hoop's positions are shared
 * variables that he reads, and he writes his own height into the shooter's. Unless a test moves
 * them, his blocking point is (0, 0, 2.26).
 */
#include "blockers/human_blocker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "blockers/blocker_fixture.h"

namespace hoopcraft::testing {
namespace {

class HumanBlockerTest : public BlockerFixture {
 protected:
  // His height of 0 matters too: it is the height that the shooter's position takes on.
  static constexpr glm::vec3 kWaiting{3, 0, 3};

  // The base class is built first, so the engine and the shared positions exist when the defender
  // is made.
  HumanBlockerTest() : defender(Defender(kWaiting)) {}

  glm::vec3 Where() const { return defender.Owner().GetTransform().Position(); }
  platform::Animator& Animator() const {
    return *defender.Owner().GetComponent<platform::Animator>();
  }

  HumanBlocker& defender;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(HumanBlockerTest, OneJumpOfAOneSecondClipWithAOneSecondWaitEndsAfterTwoSeconds) {
  const int& completions = Completions(defender);
  EXPECT_FALSE(Animator().Enabled()) << "the animator rests while he waits";
  defender.SetActionSettings(1, 1);
  defender.StartBlocking();
  EXPECT_TRUE(defender.IsBlocking());
  EXPECT_EQ(defender.PassedBlockCount(), 1) << "the first jump comes at once";
  EXPECT_TRUE(Animator().Enabled());
  EXPECT_EQ(Animator().CurrentState(), "Jump");
  // Half a second is enough for the move in either direction, so the tests look at his position
  // after that time.
  Seconds(0.5);
  ExpectNear(Where(), {0, 0, 2.26f});
  // With the 30 frames before, this makes 119, one short of the 120 in 2 s: a 1 s clip and a 1 s
  // wait.
  Frames(89);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(completions, 1) << "at 2 s";
  EXPECT_FALSE(defender.IsBlocking());
  EXPECT_FALSE(Animator().Enabled());
  EXPECT_EQ(defender.PassedBlockCount(), 0);
  Seconds(0.5);
  ExpectNear(Where(), kWaiting);
  Seconds(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(HumanBlockerTest, AShooterWhoMovesOnDuringTheActionIsFollowedToTheNewLine) {
  defender.SetActionSettings(3, 1);
  defender.StartBlocking();
  Seconds(0.6);
  ExpectNear(Where(), {0, 0, 2.26f});
  // The shooter walks to (4, 0, 0): the hoop at (0, 0, 10) lies along (−0.37, 0, 0.93) from there.
  shooterPosition.SetValue({4, 1.7f, 0});
  // No frame has passed since the change, so his answer to it came at once and not in a later
  // update.
  EXPECT_EQ(shooterPosition.Value(), glm::vec3(4, 0, 0)) << "with his own height, as at the start";
  Seconds(0.6);
  const glm::vec3 along = glm::normalize(glm::vec3(-4, 0, 10));
  // The direction is about (-0.371, 0, 0.928), which puts him near (3.16, 0, 2.10).
  ExpectNear(Where(), glm::vec3(4, 0, 0) + along * 2.26f);
  EXPECT_TRUE(defender.IsBlocking()) << "the action goes on";
  // Three periods of 2 s end the action 6 s after its start. 1.2 s have gone by, so this also
  // leaves time for the way back.
  Seconds(6);
  ExpectNear(Where(), kWaiting);
  shooterPosition.SetValue({-4, 1.7f, 0});
  Seconds(0.6);
  // Waiting, he stays where he waits.
  ExpectNear(Where(), kWaiting);
}

TEST_F(HumanBlockerTest, NJumpsComeOnePeriodApartAndTheActionEndsAtNPeriods) {
  const int& completions = Completions(defender);
  defender.SetActionSettings(3, 0.5f);  // period 1 s + 0.5 s
  defender.StartBlocking();
  // A period is 90 frames: jumps at 0, 90 and 180, the end at 270. Each pair of rows stops one
  // frame before such a moment and then on it.
  const struct {
    int frames;
    int jumps;
    int completions;
  } timeline[] = {{89, 1, 0}, {1, 2, 0}, {89, 2, 0}, {1, 3, 0}, {89, 3, 0}, {1, 0, 1}};
  int at = 0;
  for (const auto& step : timeline) {
    Frames(step.frames);
    at += step.frames;
    EXPECT_EQ(defender.PassedBlockCount(), step.jumps) << "frame " << at;
    EXPECT_EQ(completions, step.completions) << "frame " << at;
  }
  EXPECT_NEAR(Animator().Time(), 1, 1e-4f) << "the last clip ran to its end before the wait";
}

TEST_F(HumanBlockerTest, NoJumpsReportsCompletionAtOnceAndOnceMoreAPeriodLater) {
  const int& completions = Completions(defender);
  defender.SetActionSettings(0, 1);
  defender.StartBlocking();
  EXPECT_EQ(completions, 1) << "before StartBlocking returned";
  EXPECT_EQ(defender.PassedBlockCount(), 0);
  EXPECT_FALSE(Animator().Enabled()) << "no jump";
  Seconds(0.5);
  ExpectNear(Where(), kWaiting);  // the move back won over the move out
  // The timer's period is the 1 s clip plus the 1 s wait, so its first tick comes 2 s after the
  // start. Whoever listens has to cope with this second report for the same action.
  Seconds(1.5);
  EXPECT_EQ(completions, 2) << "the repeating timer's first tick stops him again";
  Seconds(6);
  EXPECT_EQ(completions, 2);
}

TEST_F(HumanBlockerTest, TheBlockingPointLiesOnTheLineToTheHoopAtHisOwnHeight) {
  const struct {
    glm::vec3 shooter;
    glm::vec3 hoop;
    glm::vec3 point;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 10}, {0, 0, 2.26f}},
      // The hoop 3 m above him: the unit vector's height is dropped, 0.8 of 2.26 along the ground.
      {{0, 1.9f, 0}, {0, 3, 4}, {0, 0, 1.808f}},
      {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}},  // the shooter under the hoop: no direction at all
  };
  for (const auto& each : cases) {
    shooterPosition.SetValue(each.shooter);
    hoopPosition.SetValue(each.hoop);
    // His own height replaces the shooter's before the direction is taken. In the second case that
    // gives (0, 3, 4) with length 5 and 4 / 5 * 2.26 = 1.808; from a height of 1.9 it would be
    // about 2.18. In the third the direction has length zero, and normalizing it would give no
    // usable numbers.
    defender.MoveToBlockingPosition();
    Seconds(0.5);
    ExpectNear(Where(), each.point);
    ExpectNear(shooterPosition.Value(), {each.shooter.x, kWaiting.y, each.shooter.z});
    // Sends him back so that the next case starts from the same place.
    defender.MoveToWaitingPosition();
    Seconds(0.5);
  }
}

TEST_F(HumanBlockerTest, SwitchedOffInAnActionHeEndsItAndOtherwiseReportsNothing) {
  const int& completions = Completions(defender);
  // He is not blocking yet, so switching him off has no action to end and must report nothing.
  defender.Owner().SetActive(false);
  defender.Owner().SetActive(true);
  EXPECT_EQ(completions, 0);
  defender.SetActionSettings(3, 1);
  defender.StartBlocking();
  Seconds(1);
  defender.Owner().SetActive(false);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(defender.IsBlocking());
  // He is still switched off here, yet the way back is completed.
  Seconds(0.5);
  ExpectNear(Where(), kWaiting);
  defender.Owner().SetActive(true);
  // Longer than the 6 s that three periods would have taken, so a timer left running would show
  // itself.
  Seconds(8);
  EXPECT_EQ(completions, 1) << "no jump timer was left behind";
  EXPECT_EQ(defender.PassedBlockCount(), 0);
}

TEST_F(HumanBlockerTest, EachJumpSoundsSoundDelayAfterItStartsUnlessHeIsSwitchedOffFirst) {
  defender.soundDelay = 0.2f;
  defender.SetActionSettings(2, 0.5f);
  // Sounds are recorded by frame number, so the expected frames are given relative to the start.
  const int64_t start = engine.Time().FrameCount();
  defender.StartBlocking();
  Seconds(3);
  // Jumps at 0 and 1.5 s; each sound 12 frames later.
  EXPECT_THAT(SoundsOf(defender.Owner()), ::testing::ElementsAre(start + 12, start + 102));

  defender.StartBlocking();
  // One frame less than the 12 of the sound delay.
  Frames(11);
  defender.Owner().SetActive(false);
  Seconds(1);
  EXPECT_EQ(SoundsOf(defender.Owner()).size(), 2u) << "switched off inside the delay: silent";

  // A delay longer than the period: each jump still has its sound, until the action ends.
  defender.Owner().SetActive(true);
  // The second jump comes at 1 s while the first one's sound is still due at 1.5 s, so two sounds
  // can be pending together.
  defender.soundDelay = 1.5f;
  defender.SetActionSettings(3, 0);  // jumps at 0, 1 and 2 s; the end at 3 s
  const int64_t again = engine.Time().FrameCount();
  defender.StartBlocking();
  Seconds(5);
  const std::vector<int64_t> sounds = SoundsOf(defender.Owner());
  // Leaves out the two sounds of the first action. The third jump's sound would be due at 3.5 s,
  // frame 210, after the action has ended at 3 s, and is not played.
  EXPECT_THAT(std::vector<int64_t>(sounds.begin() + 2, sounds.end()),
              ::testing::ElementsAre(again + 90, again + 150));
}

TEST_F(HumanBlockerTest, TheActionLengthIsTheLengthOfTheAnimatorsFirstClip) {
  // A second defender with a shorter clip shows that the length is read from each one's own
  // animator.
  HumanBlocker& quick = Defender({0, 0, 0}, 0.4f);
  EXPECT_FLOAT_EQ(quick.GetActionLength(), 0.4f);
  EXPECT_FLOAT_EQ(defender.GetActionLength(), 1.0f);
}

}  // namespace
}  // namespace hoopcraft::testing
