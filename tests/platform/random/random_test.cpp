/*
 * Exercises three engine services without drawing anything: the seeded random source, the clock
 * and the event recorder. The random tests draw from fixed seeds, so a pass or failure repeats
 * from run to run. The clock test moves from system time to a set reading and back again. The
 * logger test goes through a whole engine and reads back, by kind, what its log and time scale
 * recorded.
 */
#include "platform/random/random.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "platform/app/engine.h"
#include "platform/time/clock.h"

namespace hoopcraft::platform {
namespace {

TEST(RandomTest, TheThreeDrawsStayInsideTheirRangesAndReachBothEnds) {
  Random random(42);
  std::map<int, int> exclusive;
  std::map<int, int> inclusive;
  float low = 1;
  float high = 0;
  // With four equally likely values, 20000 draws give about 5000 each with a standard deviation
  // near 61, so the tolerance of 400 leaves ample room.
  for (int i = 0; i < 20000; ++i) {
    ++exclusive[random.Range(2, 5)];
    ++inclusive[random.RangeInclusive(2, 5)];
    const float f = random.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    low = std::min(low, f);
    high = std::max(high, f);
  }
  EXPECT_EQ(exclusive.size(), 3u);
  EXPECT_EQ(exclusive.begin()->first, 2);
  EXPECT_EQ(exclusive.rbegin()->first, 4);
  EXPECT_EQ(inclusive.size(), 4u);
  EXPECT_EQ(inclusive.rbegin()->first, 5);
  for (const auto& [value, count] : inclusive) EXPECT_NEAR(count, 5000, 400) << value;
  EXPECT_LT(low, -0.99f);
  EXPECT_GT(high, 0.99f);
}

TEST(RandomTest, EmptyRangesGiveTheirLowerEndAndASeedRepeatsItsDraws) {
  Random random(7);
  EXPECT_EQ(random.Range(3, 3), 3);
  // The upper end lies below the lower one, and the result is still the lower end.
  EXPECT_EQ(random.RangeInclusive(3, 1), 3);
  Random a(99);
  Random b(99);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(ClockTest, ASetClockHoldsItsReadingAndMovesByAdvance) {
  Clock clock;
  const int64_t system = clock.NowLocalSeconds();
  EXPECT_GT(system, 1700000000);
  clock.Set(1000);
  EXPECT_EQ(clock.NowLocalSeconds(), 1000);
  clock.Advance(86400);
  EXPECT_EQ(clock.NowLocalSeconds(), 87400);
  // The set reading of 87400 would fail the next check, so passing shows that it was dropped.
  clock.FollowSystemTime();
  EXPECT_GE(clock.NowLocalSeconds(), system);
}

TEST(LoggerTest, LinesReachTheRecorderAndTheTimeScaleIsRecorded) {
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  engine.Log().Warning("save.db is corrupt; moved to {}", "save.db.corrupt-1");
  // Only the first call changes the scale; the second repeats zero.
  engine.Time().SetTimeScale(0);
  engine.Time().SetTimeScale(0);
  const auto logs = engine.Events().OfKind("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]->fields->dump(),
            R"({"level":"warning","line":"save.db is corrupt; moved to save.db.corrupt-1"})");
  EXPECT_EQ(engine.Events().OfKind("timescale").size(), 1u) << "an equal scale records nothing";
}

}  // namespace
}  // namespace hoopcraft::platform
