/*
 * Checks how a part of a whole becomes a whole-number percentage, with ties rounded to the even
 * neighbour.
 */
#include "core/percentage.h"

#include <gtest/gtest.h>

#include <vector>

namespace hoopcraft {
namespace {

TEST(PercentageTest, SinglePrecisionQuotientsRoundHalfToEven) {
  struct Case {
    int64_t part, whole;
    int32_t percent;
  };
  // 3/8 is 37.5 and goes up to 38, while 1/8 is 12.5 and goes down to 12. A whole of zero or less
  // gives 0, and 9/4 stops at 100.
  const std::vector<Case> cases = {
      {3, 8, 38},  {1, 8, 12},    {5, 8, 62},  {7, 8, 88},  {2, 3, 67}, {1, 3, 33},
      {7, 10, 70}, {52, 100, 52}, {1, 200, 0}, {3, 200, 2}, {0, 5, 0},  {5, 5, 100},
      {0, 0, 0},   {4, 0, 0},     {1, -3, 0},  {9, 4, 100}, {-3, 4, 0},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(Percentage(each.part, each.whole), each.percent) << each.part << "/" << each.whole;
  }
}

TEST(PercentageTest, RoundingTiesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfToEven(12.5f), 12);
  EXPECT_EQ(RoundHalfToEven(37.5f), 38);
  EXPECT_EQ(RoundHalfToEven(62.5f), 62);
  EXPECT_EQ(RoundHalfToEven(0.5f), 0);
  EXPECT_EQ(RoundHalfToEven(-2.5f), -2);
  EXPECT_EQ(RoundHalfToEven(66.66667f), 67);
}

}  // namespace
}  // namespace hoopcraft
