/*
 * Steps an engine frame by frame and counts timer callbacks, with 60 frames to the second.
 * Callbacks run inside runner.Step, so a test starts its timers, steps, and then compares counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "platform/app/runner.h"

namespace hoopcraft::platform {
namespace {

class TimerTest : public ::testing::Test {
 protected:
  // Declared first because the runner and the timers reference are both initialised from it, and
  // members are initialised in the order of declaration.
  Engine engine;
  Runner runner{engine};
  TimerService& timers = engine.Timers();
};

TEST_F(TimerTest, AOneSecondTimerFiresOnTheSixtiethFrameAfterItsStart) {
  int fired = 0;
  // Starts the timer after a frame has passed, so the 60 are counted from the timer's start, not
  // the engine's.
  runner.Step();
  Subscription timer = timers.After(1.0, [&] { ++fired; });
  runner.Step(59);
  EXPECT_EQ(fired, 0);
  runner.Step();
  EXPECT_EQ(fired, 1);
  runner.Step(120);
  EXPECT_EQ(fired, 1) << "one-shot";
}

TEST_F(TimerTest, TimeScaleZeroFreezesTimersButNotPerFrameStreams) {
  int ticks = 0;
  std::vector<float> frameTimes;
  Subscription every = timers.Every(0.5, [&] { ++ticks; });
  Subscription stream = timers.EveryFrame([&](float dt) { frameTimes.push_back(dt); });
  engine.Time().SetTimeScale(0);
  runner.Step(120);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(frameTimes.size(), 120u);
  EXPECT_EQ(frameTimes.back(), 0.0f);
  engine.Time().SetTimeScale(1);
  // One second holds two periods of 0.5 s. If the 120 frozen frames had counted, there would be
  // more ticks.
  runner.RunSeconds(1.0);
  EXPECT_EQ(ticks, 2);
}

TEST_F(TimerTest, APeriodShorterThanAFrameFiresOncePerFrameWithoutADebt) {
  int ticks = 0;
  Subscription every = timers.Every(0.001, [&] { ++ticks; });
  // Ten frames span about 166 periods, yet give ten ticks; the missed ones are not made up later.
  runner.Step(10);
  EXPECT_EQ(ticks, 10);
  every.Dispose();
  runner.Step(10);
  EXPECT_EQ(ticks, 10);
}

TEST_F(TimerTest, ARepeatingTimerKeepsItsLeftoverTime) {
  // 0.025 s at 1/60 s frames: ticks at 0.0333, 0.05, 0.0833, 0.1 … → 4 in the first 6 frames.
  int ticks = 0;
  Subscription every = timers.Every(0.025, [&] { ++ticks; });
  runner.Step(6);
  EXPECT_EQ(ticks, 4);
}

TEST_F(TimerTest, TimersStartedInsideACallbackFirstCountTheNextFrame) {
  std::vector<int64_t> frames;
  Subscription inner;
  Subscription outer = timers.After(0, [&] {
    frames.push_back(engine.Time().FrameCount());
    inner = timers.After(0, [&] { frames.push_back(engine.Time().FrameCount()); });
  });
  runner.Step(3);
  EXPECT_THAT(frames, ::testing::ElementsAre(1, 2));
}

TEST_F(TimerTest, ACallbackMayDisposeItsOwnTimer) {
  int ticks = 0;
  // Declared before it is assigned so that the callback can capture it by reference and dispose of
  // it.
  Subscription every;
  every = timers.Every(1.0 / 60, [&] {
    ++ticks;
    every.Dispose();
  });
  runner.Step(5);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(timers.PendingCount(), 0u);
}

TEST(RunnerTest, SecondsRoundUpToWholeFrames) {
  EXPECT_EQ(Runner::FramesFor(0.5), 30);
  EXPECT_EQ(Runner::FramesFor(1.0), 60);
  // 0.01 s is 0.6 of a frame and rounds up to 1, while 0.2 s is 12 frames and must not become 13
  // through floating-point error.
  EXPECT_EQ(Runner::FramesFor(0.01), 1);
  EXPECT_EQ(Runner::FramesFor(0.2), 12);
}

}  // namespace
}  // namespace hoopcraft::platform
