/*
 * Checks the easing curves against a table of known values and against each other. One table
 * drives the tests of the end points, the overshoot and the clamping, so a curve added to it is
 * covered by all three; the mirror test has its own list of pairs.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hoopcraft::platform {
namespace {

struct EaseCase {
  Ease ease;
  float midpoint;  // value at t = 0.5
  float lowest;    // least value over 0 … 1 (below 0: overshoot at the start)
  float highest;   // greatest value over 0 … 1 (above 1: overshoot at the end)
};

// Midpoints from the curves' formulas; extremes from sampling the curves by hand.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f, 0, 1},
    {Ease::InQuad, 0.25f, 0, 1},
    {Ease::OutQuad, 0.75f, 0, 1},
    {Ease::InOutQuad, 0.5f, 0, 1},
    {Ease::InCubic, 0.125f, 0, 1},
    {Ease::OutCubic, 0.875f, 0, 1},
    {Ease::InOutCubic, 0.5f, 0, 1},
    {Ease::InQuart, 0.0625f, 0, 1},
    {Ease::OutQuart, 0.9375f, 0, 1},
    {Ease::InOutQuart, 0.5f, 0, 1},
    {Ease::InQuint, 0.03125f, 0, 1},
    {Ease::OutQuint, 0.96875f, 0, 1},
    {Ease::InOutQuint, 0.5f, 0, 1},
    {Ease::InSine, 1 - std::sqrt(0.5f), 0, 1},
    {Ease::OutSine, std::sqrt(0.5f), 0, 1},
    {Ease::InOutSine, 0.5f, 0, 1},
    {Ease::InExpo, 0.03125f, 0, 1},
    {Ease::OutExpo, 0.96875f, 0, 1},
    {Ease::InOutExpo, 0.5f, 0, 1},
    {Ease::InCirc, 1 - std::sqrt(0.75f), 0, 1},
    {Ease::OutCirc, std::sqrt(0.75f), 0, 1},
    {Ease::InOutCirc, 0.5f, 0, 1},
    {Ease::InBack, -0.0876975f, -0.1004f, 1},
    {Ease::OutBack, 1.0876975f, 0, 1.1004f},
    {Ease::InOutBack, 0.5f, -0.1000f, 1.1000f},
    {Ease::InElastic, -0.015625f, -0.3716f, 1},
    {Ease::OutElastic, 1.015625f, 0, 1.3716f},
    {Ease::InOutElastic, 0.5f, -0.1176f, 1.1176f},
    {Ease::InBounce, 0.234375f, 0, 1},
    {Ease::OutBounce, 0.765625f, 0, 1},
    {Ease::InOutBounce, 0.5f, 0, 1},
};

// The ends are compared exactly, the midpoint within 1e-5. The usual InExpo formula, 2^(10t - 10),
// gives about 0.001 at 0, so such a curve needs its ends handled separately.
TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_EQ(Evaluate(c.ease, 0), 0);
    EXPECT_EQ(Evaluate(c.ease, 1), 1);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.midpoint, 1e-5f);
  }
}

TEST(EaseTest, OnlyBackAndElasticCurvesLeaveZeroToOneAndByTheKnownAmount) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(EaseName(c.ease));
    // Starting from 0 is enough for both extremes, as each curve passes through 0 and reaches 1 at
    // the last sample.
    float lowest = 0;
    float highest = 0;
    for (int i = 0; i <= 10000; ++i) {
      const float value = Evaluate(c.ease, static_cast<float>(i) / 10000);
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
    // The tolerance allows for the table's rounding and for a peak that falls between two of the
    // 10,001 samples.
    EXPECT_NEAR(lowest, c.lowest, 2e-3f);
    EXPECT_NEAR(highest, c.highest, 2e-3f);
  }
}

TEST(EaseTest, ProgressOutsideZeroToOneIsClampedToTheEnds) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0);
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1);
    // NaN compares false with everything, so a plain range check would let it through; it has to
    // come out as 0.
    EXPECT_EQ(Evaluate(c.ease, std::nanf("")), 0);
  }
}

// Turning an In curve half a turn about the middle gives its Out curve. For the Quad pair at t =
// 0.05, In is 0.0025 and Out at 0.95 is 0.9975, which add up to 1. InOut curves have no partner
// and are left out.
TEST(EaseTest, InAndOutCurvesMirrorEachOther) {
  const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad},       {Ease::InCubic, Ease::OutCubic},
                           {Ease::InQuart, Ease::OutQuart},     {Ease::InQuint, Ease::OutQuint},
                           {Ease::InSine, Ease::OutSine},       {Ease::InExpo, Ease::OutExpo},
                           {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},
                           {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(EaseName(pair[0]));
    // Rounding in the repeated additions does no harm, since both sides use the same t.
    for (float t = 0.05f; t < 1; t += 0.1f) {
      EXPECT_NEAR(Evaluate(pair[0], t), 1 - Evaluate(pair[1], 1 - t), 1e-5f) << "t = " << t;
    }
  }
}

}  // namespace
}  // namespace hoopcraft::platform
