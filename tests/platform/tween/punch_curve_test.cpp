#include "platform/tween/punch_curve.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hoopcraft::platform {
namespace {

struct PunchCase {
  int vibrato;
  float elasticity;
  float highest;  // the first swing reaches the full punch
  float lowest;   // the deepest swing past rest: the second peak, scaled by elasticity
};

const PunchCase kCases[] = {
    {10, 1.0f, 1.0f, -0.9f},                           // the game's punches
    {10, 0.5f, 1.0f, -0.45f}, {10, 0.0f, 1.0f, 0.0f},  // never past rest
    {4, 1.0f, 1.0f, -0.75f},  {1, 1.0f, 1.0f, 0.0f},   // one swing out and back
    {0, 1.0f, 1.0f, 0.0f},                             // counts as one
    {10, 2.0f, 1.0f, -0.9f},                           // elasticity clamped to 1
};

TEST(PunchCurveTest, StartsAndEndsExactlyAtRestAndSwingsBackByTheElasticity) {
  for (const PunchCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "vibrato " << c.vibrato << ", elasticity " << c.elasticity);
    const PunchCurve curve(c.vibrato, c.elasticity);
    EXPECT_EQ(curve.Evaluate(0), 0);
    EXPECT_EQ(curve.Evaluate(1), 0);
    float highest = 0;
    float lowest = 0;
    for (int i = 0; i <= 20000; ++i) {
      const float value = curve.Evaluate(static_cast<float>(i) / 20000);
      highest = std::max(highest, value);
      lowest = std::min(lowest, value);
    }
    EXPECT_NEAR(highest, c.highest, 1e-4f);
    EXPECT_NEAR(lowest, c.lowest, 1e-4f);
  }
}

TEST(PunchCurveTest, PeaksAlternateSidesAndShrinkEvenlyToRest) {
  const PunchCurve curve(10, 1.0f);
  const int segments = curve.Vibrato() + 1;
  float previous = 2;
  for (int k = 1; k <= curve.Vibrato(); ++k) {
    const float peak = curve.Evaluate(static_cast<float>(k) / static_cast<float>(segments));
    EXPECT_NEAR(peak, curve.Peak(k), 1e-5f) << "peak " << k << " is reached at its time";
    EXPECT_EQ(peak > 0, k % 2 == 1) << "peak " << k;
    EXPECT_LT(std::abs(peak), previous) << "peak " << k;
    previous = std::abs(peak);
  }
  EXPECT_NEAR(previous, 0.1f, 1e-5f) << "the last swing is a tenth of the punch";
}

TEST(PunchCurveTest, ApproachesRestSmoothlyAtTheEnd) {
  const PunchCurve curve(10, 1.0f);
  // The last swing eases into rest: close to the end the offset is tiny.
  EXPECT_LT(std::abs(curve.Evaluate(0.999f)), 1e-4f);
  EXPECT_GT(std::abs(curve.Evaluate(0.95f)), 0.01f);
}

}  // namespace
}  // namespace hoopcraft::platform
