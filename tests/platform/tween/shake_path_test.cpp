/*
 * Checks the path of a shake by its points: a seeded Random is passed into the constructor, after
 * which the points and the curve through them are only read. The path begins and ends at rest, and
 * each swing in between turns more or less back against the one before.
 */
#include "platform/tween/shake_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/random/random.h"

namespace hoopcraft::platform {
namespace {

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
  const float cosine = glm::dot(glm::normalize(a), glm::normalize(b));
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence the
  // clamp.
  return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

TEST(ShakePathTest, StartsAndEndsAtRestAndFadesOutEvenly) {
  Random random(7);
  const ShakePath path(glm::vec3(1), 10, 90, true, random);
  // Ten swings plus rest at either end.
  ASSERT_EQ(path.PointCount(), 12u);
  EXPECT_EQ(path.Evaluate(0), glm::vec3(0));
  EXPECT_EQ(path.Evaluate(1), glm::vec3(0));
  for (size_t k = 1; k <= 10; ++k) {
    // Swing 1 has the full length 1.0 and swing 10 still has 0.1.
    const float expected = static_cast<float>(11 - k) / 10;
    EXPECT_NEAR(glm::length(path.Point(k)), expected, 1e-5f) << "point " << k;
  }
  EXPECT_LT(glm::length(path.Evaluate(0.99f)), 0.02f) << "the last stretch runs into rest";
}

TEST(ShakePathTest, WithoutFadeOutEveryPointIsAtFullStrength) {
  Random random(3);
  const ShakePath path(glm::vec3(0.3f), 6, 90, false, random);
  for (size_t k = 1; k <= 6; ++k) EXPECT_NEAR(glm::length(path.Point(k)), 0.3f, 1e-5f);
}

TEST(ShakePathTest, EachDirectionTurnsBackWithinTheRandomness) {
  for (const float randomness : {0.0f, 30.0f, 90.0f, 180.0f}) {
    SCOPED_TRACE(testing::Message() << "randomness " << randomness);
    Random random(11);
    const ShakePath path(glm::vec3(1), 10, randomness, true, random);
    float widest = 0;
    // Starts at 2 because point 0 is rest, and a zero vector has no direction to compare with.
    for (size_t k = 2; k <= 10; ++k) {
      const float off = AngleBetween(path.Point(k), -path.Point(k - 1));
      EXPECT_LE(off, randomness + 0.05f) << "point " << k;
      widest = std::max(widest, off);
    }
    if (randomness > 0) {
      EXPECT_GT(widest, randomness * 0.3f) << "the directions do vary";
    }
  }
}

TEST(ShakePathTest, StrengthScalesEachAxisAndAZeroAxisNeverMoves) {
  Random random(5);
  const ShakePath path(glm::vec3(0.3f, 0.3f, 0), 10, 90, true, random);
  for (int i = 0; i <= 100; ++i) {
    const glm::vec3 offset = path.Evaluate(static_cast<float>(i) / 100);
    // Compared exactly: zero strength must leave no residue on its axis.
    EXPECT_EQ(offset.z, 0);
    EXPECT_LE(std::abs(offset.x), 0.3f + 1e-6f);
  }
}

TEST(ShakePathTest, TheSameSeedGivesTheSameShake) {
  Random a(42);
  Random b(42);
  const ShakePath first(glm::vec3(1), 10, 90, true, a);
  const ShakePath second(glm::vec3(1), 10, 90, true, b);
  for (size_t k = 0; k < first.PointCount(); ++k) EXPECT_EQ(first.Point(k), second.Point(k));
}

}  // namespace
}  // namespace hoopcraft::platform
