/*
 * Covers animation from single tracks up to a running animator. A track blends between its keys, a
 * clip gathers tracks and checks them as they are added, a controller maps state names to clips,
 * and an animator applies the playing clip to the children of its object. The animator tests count
 * frames of 1/60 s, so 30 steps are half a second and half of the one-second clip.
 */
#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {
namespace {

// A key's ease shapes the stretch that leads up to it, not the one after it: OutQuad sits on the
// third key and bends the way from 0.6 to 1.0. Half way there it gives 1 - 0.5 * 0.5 = 0.75, and
// 0.75 of 2 is 1.5.
TEST(AnimationTrackTest, KeysBlendLinearlyOrByTheirEaseAndHoldBeyondTheEnds) {
  AnimationTrack track{"",
                       AnimatedProperty::LocalPosition,
                       {{0.2f, glm::vec3(0)},
                        {0.6f, glm::vec3(4, 0, 0)},
                        {1.0f, glm::vec3(4, 2, 0), Ease::OutQuad}}};
  const struct {
    float time;
    glm::vec3 value;
  } cases[] = {
      {0.0f, {0, 0, 0}},     // before the first key
      {0.2f, {0, 0, 0}},     // on it
      {0.4f, {2, 0, 0}},     // half way, linear
      {0.6f, {4, 0, 0}},     // on a key
      {0.8f, {4, 1.5f, 0}},  // half way, out-quad: 0.75 of the way
      {1.0f, {4, 2, 0}},     // the last key
      {3.0f, {4, 2, 0}},     // held after it
  };
  for (const auto& each : cases) {
    const glm::vec3 value = track.Evaluate(each.time);
    EXPECT_NEAR(value.x, each.value.x, 1e-5f) << each.time;
    EXPECT_NEAR(value.y, each.value.y, 1e-5f) << each.time;
  }
}

TEST(AnimationClipTest, RefusesKeysItCannotPlay) {
  EXPECT_THROW(AnimationClip("Empty", 0), std::invalid_argument);
  AnimationClip clip("Jump", 1);
  // A track needs at least one key, keys in rising order of time, and none later than the clip's
  // end; 1.5 lies beyond the length of 1.
  EXPECT_THROW(clip.Add("", AnimatedProperty::LocalScale, {}), std::invalid_argument);
  EXPECT_THROW(clip.Add("", AnimatedProperty::LocalScale, {{0.5f}, {0.2f}}), std::invalid_argument);
  EXPECT_THROW(clip.Add("", AnimatedProperty::LocalScale, {{1.5f}}), std::invalid_argument);
}

TEST(AnimatorControllerTest, ListsItsClipsInTheOrderOfTheirStatesOnceEach) {
  auto jump = std::make_shared<AnimationClip>("Jump", 1.0f);
  auto idle = std::make_shared<AnimationClip>("Idle", 2.0f, true);
  AnimatorController controller;
  // Two states share one clip. The list keeps it at the place of its first state, so "Hop" adds
  // nothing.
  controller.AddState("Jump", jump).AddState("Idle", idle).AddState("Hop", jump);
  EXPECT_EQ(controller.FindState("Hop"), jump.get());
  EXPECT_EQ(controller.FindState("Run"), nullptr);
  const auto clips = controller.AnimationClips();
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0], jump);
  EXPECT_EQ(clips[1], idle);
  // A state name can be taken once, even when the second clip is a different one.
  EXPECT_THROW(controller.AddState("Jump", idle), std::invalid_argument);
}

// A figure whose child "Arm" rises 1 m and turns 90° over a 1 s clip.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    auto raise = std::make_shared<AnimationClip>("Raise", 1.0f);
    raise->Add("Arm", AnimatedProperty::LocalPosition,
               {{0, glm::vec3(0)}, {1, glm::vec3(0, 1, 0)}});
    raise->Add("Arm", AnimatedProperty::LocalEulerAngles,
               {{0, glm::vec3(0)}, {1, glm::vec3(0, 0, 90)}});
    // No object matches this path. It is part of the clip that most tests here play, so a track
    // without a target must be passed over without stopping the others.
    raise->Add("Missing/Part", AnimatedProperty::LocalScale, {{0, glm::vec3(2)}});
    auto wave = std::make_shared<AnimationClip>("Wave", 0.5f, true);
    wave->Add("Arm", AnimatedProperty::LocalScale, {{0, glm::vec3(1)}, {0.5f, glm::vec3(2)}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Raise", raise).AddState("Wave", wave);
    GameObject& figure = engine.CreateObject("Figure");
    arm = &engine.CreateObject("Arm", &figure);
    animator = &figure.AddComponent<Animator>(controller);
    engine.AwakenNewObjects();
  }

  float ArmHeight() const { return arm->GetTransform().LocalPosition().y; }

  Engine engine;
  // Holds a reference to the engine, so it is declared after it and destroyed before it.
  Runner runner{engine};
  GameObject* arm = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, PlayShowsTheStartAtOnceAndFramesMoveItOnByTheirTimeUntilItHolds) {
  // The clip never reaches 5, so the 0 read next can only have been written by Play itself, before
  // any frame has run.
  arm->GetTransform().SetLocalPosition({0, 5, 0});
  animator->Play("Raise");
  EXPECT_FLOAT_EQ(ArmHeight(), 0) << "shown from normalised time 0 at once";
  runner.Step(30);
  EXPECT_NEAR(ArmHeight(), 0.5f, 1e-4f);
  EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().z, 45, 1e-3f);
  EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f);
  EXPECT_TRUE(animator->IsPlaying());
  // The sixtieth frame reaches the end of a clip that does not loop. Playing stops there, and the
  // normalised time stays at 1 instead of running on.
  runner.Step(30);
  EXPECT_NEAR(ArmHeight(), 1, 1e-4f);
  EXPECT_FALSE(animator->IsPlaying());
  runner.Step(30);
  EXPECT_NEAR(ArmHeight(), 1, 1e-4f) << "the last pose holds";
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1);
}

TEST_F(AnimatorTest, PlayStartsAgainFromTheGivenPointAndAStateLoopsIfItsClipDoes) {
  // The last argument is the normalised time to start from. Left out, it is 0, so the next call
  // goes back to the beginning although the same state is already playing.
  animator->Play("Raise", 0, 0.75f);
  EXPECT_NEAR(ArmHeight(), 0.75f, 1e-4f);
  animator->Play("Raise");
  EXPECT_FLOAT_EQ(ArmHeight(), 0);
  animator->Play("Wave");
  runner.Step(45);  // 0.75 s of a 0.5 s loop: half way through its second run
  // The scale goes from 1 to 2 over the loop, so half way is 1.5. Had the clip held its end, it
  // would read 2.
  EXPECT_NEAR(arm->GetTransform().LocalScale().x, 1.5f, 1e-3f);
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_EQ(animator->CurrentState(), "Wave");
  // An unknown state is refused, and so is a second argument of 1, where the call above passed 0.
  EXPECT_THROW(animator->Play("Run"), std::invalid_argument);
  EXPECT_THROW(animator->Play("Wave", 1), std::invalid_argument);
}

TEST_F(AnimatorTest, DisabledOrPausedByTimeItMovesNothing) {
  animator->Play("Raise");
  runner.Step(15);
  animator->SetEnabled(false);
  // A height the clip would not show now: after 15 frames it stands at 0.25. Any write by the
  // animator would replace the 3.
  arm->GetTransform().SetLocalPosition({0, 3, 0});
  runner.Step(30);
  EXPECT_FLOAT_EQ(ArmHeight(), 3) << "a disabled animator leaves the pose alone";
  animator->SetEnabled(true);
  // The animator is enabled again here, so this half shows that a frame in which no time passes
  // writes no pose either.
  engine.Time().SetTimeScale(0);
  runner.Step(30);
  EXPECT_FLOAT_EQ(ArmHeight(), 3) << "time scale 0 holds the clip";
  engine.Time().SetTimeScale(1);
  runner.Step(15);
  // 15 frames before and 15 after make half a second. The 60 frames in between do not count.
  EXPECT_NEAR(ArmHeight(), 0.5f, 1e-4f) << "it goes on from where it stood";
}

TEST_F(AnimatorTest, ACopyPlaysOnItsOwnChildren) {
  animator->Play("Raise");
  runner.Step(30);
  // The copy is taken half way through and given no Play call. Its arm still reaches 1 after 30
  // more frames, so the copy carries on with the state that was playing.
  GameObject& copy = engine.Instantiate(animator->Owner());
  runner.Step(30);
  EXPECT_NEAR(ArmHeight(), 1, 1e-4f);
  GameObject* copyArm = copy.FindChild("Arm");
  ASSERT_NE(copyArm, nullptr);
  EXPECT_NEAR(copyArm->GetTransform().LocalPosition().y, 1, 1e-4f);
  // Restarting the copy puts its own arm back to 0 at once, which shows that its tracks are bound
  // to its own children.
  copy.GetComponent<Animator>()->Play("Raise");
  EXPECT_FLOAT_EQ(copyArm->GetTransform().LocalPosition().y, 0);
  EXPECT_NEAR(ArmHeight(), 1, 1e-4f) << "the original is not touched";
}

}  // namespace
}  // namespace hoopcraft::platform
