/*
 * Drives tweens through a real engine, frame by frame at 60 frames a second, and checks where
 * objects stand and when callbacks run. Most tests create an object, start tweens on it through
 * the service, step the runner and read the transform back, so the expected values follow from
 * frame counts and the ease. Tweens, sequences, punches and shakes share one service per engine,
 * which advances them during a step and drops them once they are finished or killed. Handles are
 * needed only to control a tween later; a playing tween runs on without one.
 */
#include "platform/tween/tween_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/tween/rotate_to_tween.h"

namespace hoopcraft::platform {
namespace {

using ::testing::ElementsAre;

// Compares each component on its own, so the distance between the two points may be somewhat
// larger than the tolerance.
MATCHER_P2(VecNear, expected, tolerance, "") {
  return glm::all(glm::lessThanEqual(glm::abs(arg - expected), glm::vec3(tolerance)));
}

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() : tweens(engine.SetService(std::make_unique<TweenService>(engine))) {}

  GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject& object = engine.CreateObject(name, parent);
    engine.AwakenNewObjects();
    return object;
  }
  // The Euler y angle (0 … 360) of an object's local rotation.
  static float Yaw(const GameObject& object) { return object.GetTransform().LocalEulerAngles().y; }

  // Declaration order matters: the runner and the service are both built from the engine, so it
  // must be constructed first and destroyed last.
  Engine engine;
  Runner runner{engine};
  TweenService& tweens;
};

// ---- Timing, eases, loops ---------------------------------------------------------------------

TEST_F(TweenTest, AMoveFollowsTheDefaultOutQuadAndEndsOnItsLastFrame) {
  GameObject& ball = Make("ball");
  int completions = 0;
  tweens.Move(ball, {10, 0, 0}, 0.5f).OnComplete([&] { ++completions; });

  runner.Step(15);
  EXPECT_NEAR(ball.GetTransform().Position().x, 7.5f, 1e-4f) << "out-quad is at 3/4 half way";
  // After 29 of 30 frames out-quad stands at 1 - (1/30)², about 0.9989, so the ball is near 9.99
  // and has not arrived.
  runner.Step(14);
  EXPECT_EQ(completions, 0);
  EXPECT_LT(ball.GetTransform().Position().x, 10);
  runner.Step();
  EXPECT_EQ(completions, 1) << "0.5 s is 30 frames";
  EXPECT_EQ(ball.GetTransform().Position(), glm::vec3(10, 0, 0));
  // Running on past the end shows that the callback does not repeat and that the finished tween
  // has left the service.
  runner.Step(10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNextFrame) {
  GameObject& ball = Make("ball");
  std::vector<int64_t> endFrames;
  // A fade started by a timer 0.3 s after a throw, lasting 0.2 s, is gone 0.5 s after it.
  Subscription timer = engine.Timers().After(0.3, [&] {
    tweens.Move(ball, {1, 0, 0}, 0.2f).OnComplete([&] {
      endFrames.push_back(engine.Time().FrameCount());
    });
  });
  runner.RunSeconds(1);
  // The timer fires in frame 18 and the tween's 12 frames are 19 to 30. Were it to move in the
  // frame that made it, it would end in frame 29.
  EXPECT_THAT(endFrames, ElementsAre(30));
}

TEST_F(TweenTest, ADelayedTweenReadsItsStartWhenTheDelayIsOver) {
  GameObject& ball = Make("ball");
  tweens.Move(ball, {10, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  runner.Step(15);
  EXPECT_EQ(ball.GetTransform().Position(), glm::vec3(0)) << "nothing moves during the delay";
  ball.GetTransform().SetPosition({4, 0, 0});
  // The first 15 frames use up the delay and the next 15 are half of the move: 4 + (10 - 4) / 2 =
  // 7. A start read when the tween was made would give 5.
  runner.Step(15 + 15);
  EXPECT_NEAR(ball.GetTransform().Position().x, 7, 1e-4f) << "half way from 4, not from 0";
}

TEST_F(TweenTest, RestartLoopsRunTheirCountAndCompleteOnce) {
  float value = 0;
  int completions = 0;
  tweens.To<float>([&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(3)
      .OnComplete([&] { ++completions; });
  runner.Step(15);
  EXPECT_NEAR(value, 5, 1e-4f);
  // Three loops of 30 frames take 90 in all. Frame 45 is the middle of the second loop, frame 89
  // is one short of the end, and frame 90 completes the tween.
  runner.Step(30);
  EXPECT_NEAR(value, 5, 1e-4f) << "the second loop starts from the start again";
  runner.Step(44);
  EXPECT_EQ(completions, 0);
  runner.Step();
  EXPECT_EQ(completions, 1);
  // A restart tween stays at its end value after the last loop and does not jump back to the
  // start.
  EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, AnEndlessYoyoFadeGoesThereAndBackInGameTime) {
  float alpha = 1;
  int completions = 0;
  tweens.To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f)
      .SetLoops(-1, LoopType::Yoyo)
      .OnComplete([&] { ++completions; });
  std::vector<float> samples;
  for (int i = 0; i < 8; ++i) {
    runner.Step(30);
    samples.push_back(alpha);
  }
  // Out-quad each way: a quarter left half way out, a quarter gone half way back.
  const float expected[] = {0.25f, 0, 0.25f, 1, 0.25f, 0, 0.25f, 1};
  // The way back runs the same curve backwards in time. At 1.5 s the tween is again at its
  // half-way point, as at 0.5 s, so alpha is 0.25; a fresh out-quad from 0 to 1 would already be
  // at 0.75.
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(samples[i], expected[i], 1e-4f) << "sample " << i;
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensUnlessTheyCountUnscaledTime) {
  GameObject& ball = Make("ball");
  float overlay = 0;
  tweens.Move(ball, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  tweens.To<float>([&] { return overlay; }, [&](float v) { overlay = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUnscaledTime();
  runner.Step(30);
  engine.Time().SetTimeScale(0);
  // These 30 frames advance only the unscaled tween, which reaches its end at frame 60, while the
  // ball waits at 5 and needs another 30 frames once the scale is back at 1.
  runner.Step(30);
  EXPECT_NEAR(ball.GetTransform().Position().x, 5, 1e-4f);
  EXPECT_EQ(overlay, 1.0f) << "the unscaled tween ran on";
  engine.Time().SetTimeScale(1);
  runner.Step(30);
  EXPECT_EQ(ball.GetTransform().Position().x, 10);
}

// ---- Rotations --------------------------------------------------------------------------------

TEST(RotateToTweenTest, TurnsEachAxisTheShortestWayAndHalfTurnsTheWrittenWay) {
  struct Case {
    float from, to, turn;
  };
  // The plain difference is brought into the half circle on either side: 350 to 10 is -340, which
  // becomes 20. Exactly half a turn is a tie, and there the written sign decides, so 180 to 360
  // goes up and 180 to 0 goes down. Angles a hair off the tie count as ties too: 180.00002 to 0
  // would otherwise wrap to almost +180 and turn the wrong way.
  const Case cases[] = {
      {350, 10, 20},         {10, 350, -20},         {0, 270, -90},   {90, 450, 0},
      {180, 360, 180},       {180, 0, -180},         {0, 180, 180},   {0, -180, -180},
      {180.00002f, 0, -180}, {179.99998f, 360, 180}, {270, 90, -180},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(RotateToTween::ShortestTurn(c.from, c.to), c.turn, 1e-3f)
        << c.from << " to " << c.to;
  }
}

TEST_F(TweenTest, ATwoStepHoopTurnAlternatesDirectionThroughASequence) {
  GameObject& hoop = Make("hoop");
  hoop.GetTransform().SetLocalEulerAngles({0, 180, 0});
  // Each block: a half turn to 180·d + 180, a pause, a half turn to 180·d.
  auto block = [&](int d) {
    Sequence turn = tweens.NewSequence();
    turn.Append(tweens.RotateTo(hoop, {0, 180.0f * d + 180, 0}, 0.3f, TweenSpace::Local))
        .AppendInterval(0.5f)
        .Append(tweens.RotateTo(hoop, {0, 180.0f * d, 0}, 0.3f, TweenSpace::Local));
    return turn;
  };
  // With d = 1 the targets are 360 and 180. The second turn starts at a yaw equal to 0, so its 180
  // is a written half turn upwards, and the hoop keeps turning the same way. A block lasts 18 + 30
  // + 18 = 66 frames.
  block(1);
  runner.Step(9);  // 0.15 s: out-quad at 3/4 of the first half turn
  EXPECT_NEAR(Yaw(hoop), 315, 0.01f) << "upwards from 180";
  runner.Step(39);  // 0.8 s: the pause is over
  // Folds a yaw read as 360 onto 0, since both are the same orientation.
  EXPECT_NEAR(std::fmod(Yaw(hoop), 360.0f), 0, 0.01f);
  runner.Step(9);
  EXPECT_NEAR(Yaw(hoop), 135, 0.01f) << "on upwards from 0";
  runner.Step(9);
  EXPECT_NEAR(Yaw(hoop), 180, 0.01f);

  // With d = -1 the targets are 0 and -180. Half way in time out-quad has covered 135 degrees, so
  // the yaw is 180 - 135 = 45 in the first turn and 0 - 135, read as 225, in the second.
  block(-1);
  runner.Step(9);
  EXPECT_NEAR(Yaw(hoop), 45, 0.01f) << "downwards from 180";
  runner.Step(48);
  EXPECT_NEAR(Yaw(hoop), 225, 0.01f) << "on downwards from 0 to -180";
  runner.Step(9);
  EXPECT_NEAR(Yaw(hoop), 180, 0.01f);
}

TEST_F(TweenTest, RotateByAddsAWholeTurnAboutTheObjectsOwnAxis) {
  GameObject& hoop = Make("hoop");
  hoop.GetTransform().SetEulerAngles({0, 180, 0});
  // The turn is applied as given: taken as a target angle, -360 would shrink to no turn at all.
  tweens.RotateBy(hoop, {0, -360, 0}, 0.3f).SetEase(Ease::Linear);
  runner.Step(9);
  EXPECT_NEAR(Yaw(hoop), 0, 0.01f) << "half a turn downwards";
  runner.Step(4);  // 13/18 of the turn
  // 13/18 of 360 is 260 degrees, and 180 - 260 = -80 reads as 280.
  EXPECT_NEAR(Yaw(hoop), 280, 0.01f);
  runner.Step(5);
  EXPECT_NEAR(Yaw(hoop), 180, 0.01f);
}

TEST_F(TweenTest, AWorldMoveUnderAMovingParentEndsOnTheWorldPoint) {
  GameObject& rig = Make("rig");
  GameObject& camera = Make("camera", &rig);
  rig.GetTransform().SetPosition({0, 2, 0});
  rig.GetTransform().SetEulerAngles({0, 90, 0});
  tweens.Move(camera, {5, 1, 5}, 0.5f);
  runner.Step(10);
  // The parent jumps in the middle of the tween. The camera still arrives because the move aims at
  // a world point; an end point converted to the parent's space once at the start would be carried
  // along with the rig.
  rig.GetTransform().SetPosition({1, 3, 0});
  runner.Step(20);
  EXPECT_THAT(camera.GetTransform().Position(), VecNear(glm::vec3(5, 1, 5), 1e-4f));
}

// ---- Punches and shakes -----------------------------------------------------------------------

TEST_F(TweenTest, APunchSwingsPastRestAndSettlesExactlyAtRest) {
  GameObject& icon = Make("icon");
  icon.GetTransform().SetLocalScale(glm::vec3(2));
  tweens.PunchScale(icon, glm::vec3(0.3f), 0.6f, 10, 1);
  float highest = 0;
  float lowest = 10;
  for (int i = 0; i < 36; ++i) {
    runner.Step();
    highest = std::max(highest, icon.GetTransform().LocalScale().x);
    lowest = std::min(lowest, icon.GetTransform().LocalScale().x);
  }
  // The full swing would reach 2 + 0.3 = 2.3 and the swing back 2 - 0.9 * 0.3 = 1.73. Both peaks
  // fall between frames, so the sampled extremes only come close and the bounds leave room for
  // that.
  EXPECT_GT(highest, 2.25f);
  EXPECT_LE(highest, 2.3f + 1e-5f);
  EXPECT_LT(lowest, 1.8f) << "elasticity 1 swings back past rest";
  EXPECT_EQ(icon.GetTransform().LocalScale(), glm::vec3(2)) << "exactly at rest after 0.6 s";
}

TEST_F(TweenTest, AtMotionScaleZeroPunchesAndShakesRunTheirTimeButMoveNothing) {
  GameObject& camera = Make("camera");
  camera.GetTransform().SetLocalPosition({1, 2, 3});
  tweens.motionScale = 0;
  int completions = 0;
  tweens.ShakePosition(camera, glm::vec3(0.3f), 0.5f).OnComplete([&] { ++completions; });
  tweens.PunchScale(camera, glm::vec3(0.3f), 0.5f).OnComplete([&] { ++completions; });
  tweens.PunchRotation(camera, glm::vec3(10), 0.5f).OnComplete([&] { ++completions; });
  for (int i = 0; i < 29; ++i) {
    runner.Step();
    EXPECT_EQ(camera.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(camera.GetTransform().LocalScale(), glm::vec3(1));
    EXPECT_EQ(camera.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
  }
  EXPECT_EQ(completions, 0);
  // Two frames take the total to 31, past the 30 that 0.5 s needs. The callbacks must still run,
  // because game code may wait for them even when motion is switched off.
  runner.Step(2);
  EXPECT_EQ(completions, 3) << "each on its own time";
  // The shake drew its directions all the same: the next draw is the one it would have been.
  Engine moving;
  auto& movingTweens = moving.SetService(std::make_unique<TweenService>(moving));
  GameObject& other = moving.CreateObject("camera");
  moving.AwakenNewObjects();
  movingTweens.ShakePosition(other, glm::vec3(0.3f), 0.5f);
  // The second engine runs no frame, so equal draws also mean that a shake takes its random
  // numbers when it is made. Code that draws later therefore behaves the same at any motion scale.
  EXPECT_EQ(engine.Rng().Range(0, 1000000), moving.Rng().Range(0, 1000000));
}

TEST_F(TweenTest, OverlappingPunchesOnOneObjectSettleAtRest) {
  GameObject& group = Make("group");
  tweens.PunchScale(group, glm::vec3(0.1f), 1.0f);
  runner.Step(20);
  // The second punch starts while the first still holds the scale away from 1. It must not take
  // that scale for rest, or the group would stay displaced after both end.
  tweens.PunchScale(group, glm::vec3(0.1f), 1.0f);
  // Frame 45 lies inside both punches, which end at frames 60 and 80; the 40 frames after it pass
  // both ends.
  runner.Step(25);
  EXPECT_NE(group.GetTransform().LocalScale(), glm::vec3(1));
  runner.Step(40);
  EXPECT_EQ(group.GetTransform().LocalScale(), glm::vec3(1));
}

TEST_F(TweenTest, RewindingAPunchHalfWayPutsItBackAtRestForTheNextOne) {
  GameObject& score = Make("score");
  tweens.PunchScale(score, glm::vec3(0.1f), 1.0f);
  runner.Step(4);
  ASSERT_NE(score.GetTransform().LocalScale(), glm::vec3(1));
  // The result is the number of tweens reached. Unlike a kill, a rewind takes the punch's offset
  // off again, so the next punch starts from a clean scale.
  EXPECT_EQ(tweens.RewindTarget(score), 1);
  EXPECT_EQ(score.GetTransform().LocalScale(), glm::vec3(1));
  tweens.PunchScale(score, glm::vec3(0.1f), 1.0f);
  runner.Step(3);
  EXPECT_EQ(tweens.ActiveCount(), 1u) << "the rewound punch, held by no handle, is dropped";
  runner.RunSeconds(1);
  EXPECT_EQ(score.GetTransform().LocalScale(), glm::vec3(1));
}

TEST_F(TweenTest, ARotationPunchWobblesInTheObjectsFrameAndEndsAtItsOrientation) {
  GameObject& hoop = Make("hoop");
  hoop.GetTransform().SetLocalEulerAngles({0, 180, 0});
  // Read back from the transform rather than built from the angles, so that the exact comparison
  // at the end is free of conversion rounding.
  const glm::quat rest = hoop.GetTransform().LocalRotation();
  tweens.PunchRotation(hoop, {1, -1, 3}, 1.0f);
  runner.Step(6);  // 0.1 s: still out by nearly the full kick
  // Multiplying by the inverse of rest leaves just the wobble, seen in the hoop's own frame. Its
  // full size is the length of (1, -1, 3), about 3.32 degrees; for angles this small the three
  // axes add up almost like a vector.
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(rest) * hoop.GetTransform().LocalRotation())),
              glm::length(glm::vec3(1, -1, 3)), 0.2f);
  runner.Step(54);
  EXPECT_EQ(hoop.GetTransform().LocalRotation(), rest);
}

TEST_F(TweenTest, AShakeFadesToRestAndRidesOnAMoveOfTheSameObject) {
  GameObject& camera = Make("camera");
  tweens.Move(camera, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  tweens.ShakePosition(camera, glm::vec3(0.3f), 0.5f, 10, 90);
  float early = 0;
  float late = 0;
  for (int frame = 1; frame <= 30; ++frame) {
    runner.Step();
    // Where the linear move alone would have the camera in this frame; what remains after
    // subtracting it is the offset of the shake.
    const glm::vec3 onPath(10.0f * static_cast<float>(frame) / 60, 0, 0);
    const float off = glm::length(camera.GetTransform().Position() - onPath);
    // The bound is the length of an offset with 0.3 on all three axes, about 0.52.
    EXPECT_LE(off, 0.3f * std::sqrt(3.0f) + 1e-4f) << "frame " << frame;
    (frame <= 10 ? early : late) = std::max(frame <= 10 ? early : late, off);
  }
  EXPECT_GT(early, 0.1f);
  EXPECT_LT(late, early) << "the shake fades out";
  EXPECT_THAT(camera.GetTransform().Position(), VecNear(glm::vec3(5, 0, 0), 1e-4f))
      << "the shake ended exactly on the moving point";
  runner.Step(30);
  EXPECT_EQ(camera.GetTransform().Position(), glm::vec3(10, 0, 0));
}

TEST_F(TweenTest, GameCodePlacingAShakenObjectMovesTheShakesCentre) {
  GameObject& camera = Make("camera");
  tweens.ShakePosition(camera, glm::vec3(0.3f), 1.0f);
  runner.Step(10);
  // The camera is in mid-shake here, so its old position contains an offset. The new position
  // replaces it whole: if the shake still took the old offset away at its end, the camera would
  // settle beside the given point.
  camera.GetTransform().SetPosition({0, 5, -8});
  runner.Step(50);
  EXPECT_EQ(camera.GetTransform().Position(), glm::vec3(0, 5, -8));
}

TEST(TweenSeedTest, ShakesAreTheSameForTheSameSeed) {
  auto run = [](uint64_t seed) {
    Engine engine(seed);
    Runner runner(engine);
    TweenService& tweens = engine.SetService(std::make_unique<TweenService>(engine));
    GameObject& camera = engine.CreateObject("camera");
    engine.AwakenNewObjects();
    tweens.ShakePosition(camera, glm::vec3(0.3f), 1.0f);
    // Stops in mid-shake on purpose: once the shake is over, every seed leaves the camera at the
    // same place.
    runner.Step(7);
    return camera.GetTransform().Position();
  };
  EXPECT_EQ(run(9), run(9));
  EXPECT_NE(run(9), run(10));
}

// ---- Sequences --------------------------------------------------------------------------------

TEST_F(TweenTest, ASequencePlaysItsEntriesInOrderWithIntervalsAndCallbacks) {
  GameObject& defender = Make("defender");
  std::vector<std::string> notes;
  auto note = [&](const std::string& what) {
    notes.push_back(what + "@" + std::to_string(engine.Time().FrameCount()));
  };
  Sequence sequence = tweens.NewSequence();
  // Append puts an entry at the current end, Join starts one together with the entry before it,
  // and InsertCallback takes a time counted from the start of the sequence. So the punch runs
  // beside the second move from 0.75 s on and, being shorter, does not lengthen the sequence.
  sequence.AppendCallback([&] { note("start"); })
      .Append(tweens.Move(defender, {0, 0, 2}, 0.5f).OnComplete([&] { note("arrived"); }))
      .AppendInterval(0.25f)
      .AppendCallback([&] { note("jump"); })
      .Append(tweens.Move(defender, {0, 0, 0}, 0.5f))
      .Join(tweens.PunchScale(defender, glm::vec3(0.2f), 0.25f))
      .InsertCallback(0.1f, [&] { note("early"); })
      .OnComplete([&] { note("done"); });
  runner.Step(15);
  EXPECT_NEAR(defender.GetTransform().Position().z, 1.5f, 1e-4f);
  runner.RunSeconds(2);
  // The times 0.1, 0.5, 0.75 and 1.25 s are frames 6, 30, 45 and 75. The callback at time 0 runs
  // in the first frame that plays the sequence, frame 1.
  EXPECT_THAT(notes, ElementsAre("start@1", "early@6", "arrived@30", "jump@45", "done@75"));
  EXPECT_EQ(defender.GetTransform().Position(), glm::vec3(0));
  EXPECT_EQ(defender.GetTransform().LocalScale(), glm::vec3(1));
}

TEST_F(TweenTest, ALoopingSequenceReplaysTheSameMotionAndYoyoSequencesPlayBack) {
  GameObject& a = Make("a");
  GameObject& b = Make("b");
  int callbacks = 0;
  tweens.NewSequence()
      .Append(tweens.Move(a, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++callbacks; })
      .SetLoops(2, LoopType::Restart);
  tweens.NewSequence()
      .Append(tweens.Move(b, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .Append(tweens.Move(b, {1, 1, 0}, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  // One run of the first sequence takes 30 frames and one of the second 60. Frame 45 is half way
  // through the first one's second run, and half way through the second one's upward move.
  runner.Step(45);
  EXPECT_NEAR(a.GetTransform().Position().x, 0.5f, 1e-4f) << "second run from the start";
  EXPECT_THAT(b.GetTransform().Position(), VecNear(glm::vec3(1, 0.5f, 0), 1e-4f));
  // Frame 75 is 15 frames into the way back, the mirror image of frame 45. Frame 90 then has the
  // upward move undone, and frame 120 the other one as well.
  runner.Step(30);
  EXPECT_THAT(b.GetTransform().Position(), VecNear(glm::vec3(1, 0.5f, 0), 1e-4f))
      << "a yoyo run plays the second tween back first";
  runner.Step(15);
  EXPECT_THAT(b.GetTransform().Position(), VecNear(glm::vec3(1, 0, 0), 1e-4f));
  runner.Step(30);
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(a.GetTransform().Position(), glm::vec3(1, 0, 0));
  EXPECT_EQ(b.GetTransform().Position(), glm::vec3(0));
}

TEST_F(TweenTest, KillingASequenceStopsItWhereItStands) {
  GameObject& hoop = Make("hoop");
  int completions = 0;
  Sequence turn = tweens.NewSequence();
  turn.Append(tweens.RotateTo(hoop, {0, 90, 0}, 0.3f))
      .AppendInterval(0.5f)
      .Append(tweens.RotateTo(hoop, {0, 180, 0}, 0.3f))
      .OnComplete([&] { ++completions; });
  // Half way through the first turn, so the kill must also keep the pause, the second turn and the
  // completion from ever happening.
  runner.Step(9);
  const float stopped = Yaw(hoop);
  turn.Kill();
  EXPECT_FALSE(turn.IsActive());
  runner.RunSeconds(2);
  EXPECT_EQ(Yaw(hoop), stopped);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, RewindingASequenceRestoresWhereItsFirstEntryStarted) {
  GameObject& defender = Make("defender");
  defender.GetTransform().SetPosition({1, 0, 0});
  Sequence trip = tweens.NewSequence();
  trip.Append(tweens.Move(defender, {1, 0, 3}, 0.5f))
      .Append(tweens.Move(defender, {4, 0, 3}, 0.5f))
      .Append(tweens.Move(defender, {4, 0, 0}, 0.5f));
  // Frame 70 is 10 frames into the third move, so all three entries have already changed the
  // position.
  runner.Step(70);
  ASSERT_NE(defender.GetTransform().Position(), glm::vec3(1, 0, 0));
  trip.Rewind();
  EXPECT_EQ(defender.GetTransform().Position(), glm::vec3(1, 0, 0))
      << "the later entries are undone first, so the first one's start is what remains";
  trip.Play();
  // 15 frames are half of the first move, where out-quad gives 3 * 0.75 = 2.25.
  runner.Step(15);
  EXPECT_NEAR(defender.GetTransform().Position().z, 2.25f, 1e-4f) << "replays from the start";
}

TEST_F(TweenTest, ASequenceRejectsChangesOnceItPlaysAndTweensThatCannotJoin) {
  GameObject& ball = Make("ball");
  Tween running = tweens.Move(ball, {1, 0, 0}, 1.0f);
  Sequence sequence = tweens.NewSequence();
  Tween member = tweens.Move(ball, {2, 0, 0}, 1.0f);
  sequence.Append(member);
  Sequence other = tweens.NewSequence();
  EXPECT_THROW(other.Append(member), std::logic_error) << "already in a sequence";
  EXPECT_THROW(other.Append(Tween()), std::invalid_argument);
  // A tween can join a sequence only until it first plays. This frame starts both the loose tween
  // and the sequence, which is what makes the two calls below fail.
  runner.Step();
  EXPECT_THROW(other.Append(running), std::logic_error) << "already playing";
  EXPECT_THROW(sequence.AppendInterval(1), std::logic_error) << "the sequence plays";
}

// ---- Control: pause, rewind, kill, targets ----------------------------------------------------

TEST_F(TweenTest, RewindingAYoyoFadeRestoresTheAlphaItStartedFrom) {
  GameObject& prompt = Make("prompt");
  float alpha = 0.8f;
  const void* group = &alpha;  // stands for the prompt's canvas group
  tweens
      .To<float>(
          prompt, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f)
      .SetLoops(-1, LoopType::Yoyo)
      .SetId(group);
  // Frame 80 is 20 frames into the way back, where alpha is neither at 0 nor at its start value.
  runner.Step(80);
  ASSERT_NE(alpha, 0.8f);
  // The call passes the id and not the prompt, so a tween can be found by its id even when it also
  // has a target object.
  EXPECT_EQ(tweens.RewindTarget(group), 1);
  EXPECT_EQ(alpha, 0.8f);
  runner.Step(30);
  EXPECT_EQ(alpha, 0.8f) << "rewound tweens stay paused";
  EXPECT_EQ(tweens.ActiveCount(), 0u) << "and, unreachable, are dropped";
}

TEST_F(TweenTest, PauseAndPlayHoldTheTweenInPlace) {
  GameObject& ball = Make("ball");
  Tween move = tweens.Move(ball, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  runner.Step(30);
  move.Pause();
  runner.Step(30);
  EXPECT_NEAR(ball.GetTransform().Position().x, 5, 1e-4f);
  EXPECT_TRUE(move.IsActive()) << "a paused tween someone holds stays";
  EXPECT_FALSE(move.IsPlaying());
  move.Play();
  runner.Step(30);
  EXPECT_EQ(ball.GetTransform().Position().x, 10);
  // Completion ends the tween even though a handle to it still exists; only a pause is kept alive
  // by the handle.
  EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, PerTargetCallsReachOnlyThatTargetsTweens) {
  GameObject& a = Make("a");
  GameObject& b = Make("b");
  int completions = 0;
  tweens.Move(a, {1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  tweens.PunchScale(a, glm::vec3(0.2f), 1.0f);
  tweens.Move(b, {1, 0, 0}, 1.0f);
  runner.Step(10);
  EXPECT_EQ(tweens.PauseTarget(b), 1);
  // Passing true finishes the tweens first: the move jumps to its end and reports completion, the
  // punch goes to rest, and both are counted.
  EXPECT_EQ(tweens.KillTarget(a, true), 2);
  EXPECT_EQ(completions, 1) << "killed with completion";
  EXPECT_EQ(a.GetTransform().Position(), glm::vec3(1, 0, 0));
  EXPECT_EQ(a.GetTransform().LocalScale(), glm::vec3(1));
  const glm::vec3 paused = b.GetTransform().Position();
  runner.Step(60);
  EXPECT_EQ(b.GetTransform().Position(), paused);
  EXPECT_EQ(tweens.KillTarget(a), 0);
}

TEST_F(TweenTest, KillStopsWhereItStandsWithoutTheCallback) {
  GameObject& ball = Make("ball");
  int completions = 0;
  Tween move = tweens.Move(ball, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  Tween punch = tweens.PunchScale(ball, glm::vec3(0.5f), 1.0f);
  // The punch is out from rest at this point, and a kill leaves the scale there. Code that wants
  // the object back at rest has to rewind or complete instead.
  runner.Step(4);
  const glm::vec3 position = ball.GetTransform().Position();
  const glm::vec3 scale = ball.GetTransform().LocalScale();
  move.Kill();
  punch.Kill();
  runner.Step(60);
  EXPECT_EQ(ball.GetTransform().Position(), position);
  EXPECT_EQ(ball.GetTransform().LocalScale(), scale);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillOnDisposeTiesATweenToItsHolder) {
  GameObject& ball = Make("ball");
  {
    // The handle turns into a subscription, and leaving the block destroys it, which kills the
    // tween half way.
    Subscription held = tweens.Move(ball, {10, 0, 0}, 1.0f).KillOnDispose();
    runner.Step(30);
  }
  const glm::vec3 stopped = ball.GetTransform().Position();
  runner.Step(30);
  EXPECT_EQ(ball.GetTransform().Position(), stopped);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsQuietly) {
  GameObject& icon = Make("icon");
  GameObject& panel = Make("panel");
  float alpha = 1;
  int writes = 0;
  int completions = 0;
  tweens.PunchScale(icon, glm::vec3(0.3f), 1.0f).OnComplete([&] { ++completions; });
  tweens.Move(icon, {1, 1, 1}, 1.0f).OnComplete([&] { ++completions; });
  // The getter and setter touch only local variables, so the panel passed as target is the one
  // thing that links this tween to an object's lifetime.
  tweens
      .To<float>(
          panel, [&] { return alpha; }, [&](float a) { alpha = a, ++writes; }, 0.0f, 1.0f)
      .OnComplete([&] { ++completions; });
  tweens.NewSequence()
      .Append(tweens.Move(icon, {2, 0, 0}, 0.5f))
      .AppendCallback([&] { ++completions; })
      .SetTarget(icon);
  // A sequence without a target of its own plays on; only its entry on the icon stops.
  int untargeted = 0;
  tweens.NewSequence().Append(tweens.Move(icon, {3, 0, 0}, 0.5f)).AppendCallback([&] {
    ++untargeted;
  });
  runner.Step(10);
  // Covers both ways to destroy an object. The writes are counted after one more frame, and from
  // then on the setter must not be called again.
  engine.Destroy(icon);
  engine.DestroyNow(panel);
  runner.Step();
  const int writesAfter = writes;
  runner.RunSeconds(2);
  EXPECT_EQ(writes, writesAfter);
  EXPECT_EQ(completions, 0);
  // The callback sits at 0.5 s, after the icon is gone, so the sequence kept its timing although
  // its move had stopped.
  EXPECT_EQ(untargeted, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringTheTweensPhase) {
  GameObject& ball = Make("ball");
  Tween second;
  std::vector<int64_t> frames;
  tweens.Move(ball, {1, 0, 0}, 0.1f).OnComplete([&] {
    frames.push_back(engine.Time().FrameCount());
    second = tweens.Move(ball, {2, 0, 0}, 0.1f).OnComplete([&] {
      frames.push_back(engine.Time().FrameCount());
      // Kills by target from inside the completion callback of a tween on that very target. The
      // tween must not complete a second time, so frames holds just two entries.
      tweens.KillTarget(ball);
    });
  });
  runner.RunSeconds(1);
  // 0.1 s is 6 frames: the first tween ends in frame 6, and the one made in its callback moves in
  // frames 7 to 12.
  EXPECT_THAT(frames, ElementsAre(6, 12));
  EXPECT_EQ(ball.GetTransform().Position(), glm::vec3(2, 0, 0));
}

}  // namespace
}  // namespace hoopcraft::platform
