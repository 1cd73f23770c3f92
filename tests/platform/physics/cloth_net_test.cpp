#include "platform/physics/cloth_net.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/physics_fixture.h"

namespace hoopcraft::platform {
namespace {

using testing::PhysicsTest;

float LargestGap(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b,
                 const glm::vec3& shift = glm::vec3(0)) {
  float largest = 0;
  for (size_t i = 0; i < a.size(); ++i)
    largest = std::max(largest, glm::length(a[i] + shift - b[i]));
  return largest;
}

class ClothNetTest : public PhysicsTest {
 protected:
  ClothNetTest() : rim(engine.CreateObject("rim")), net(rim.AddComponent<ClothNet>()) {
    rim.GetTransform().SetPosition({0, 3, 0});
  }

  // Hangs the net and lets it come to rest.
  std::vector<glm::vec3> Settle() {
    EXPECT_TRUE(runner.RunUntil([this] { return net.IsSettled(); }, 5)) << "the net never settled";
    return net.Vertices();
  }

  GameObject& rim;
  ClothNet& net;
};

TEST_F(ClothNetTest, HangsFromTheRimAsARingOfDiamonds) {
  const std::vector<glm::vec3> rest = Settle();
  const size_t columns = static_cast<size_t>(net.columns);
  ASSERT_EQ(rest.size(), static_cast<size_t>(net.rows + 1) * columns);
  for (size_t i = 0; i < columns; ++i) {
    EXPECT_NEAR(glm::length(rest[i] - glm::vec3(0, 3, 0)), net.radius, 1e-5f) << "rim node " << i;
  }
  const float bottom = rest.back().y;
  EXPECT_NEAR(bottom, 3 - net.depth, 0.03f) << "hangs its depth, stretched a little by its weight";
  for (const glm::vec3& p : rest) EXPECT_LE(p.y, 3 + 1e-5f);

  const auto inRange = [&rest](uint32_t index) { return index < rest.size(); };
  EXPECT_TRUE(std::all_of(net.LineIndices().begin(), net.LineIndices().end(), inRange));
  EXPECT_TRUE(std::all_of(net.TriangleIndices().begin(), net.TriangleIndices().end(), inRange));
  EXPECT_EQ(net.LineIndices().size() % 2, 0u);
  EXPECT_EQ(net.TriangleIndices().size() % 3, 0u);
}

TEST_F(ClothNetTest, ABallPassingThroughSwingsTheNetWhichComesBackToRest) {
  const std::vector<glm::vec3> rest = Settle();
  GameObject& ball = Ball("ball", {0.03f, 4, 0});
  engine.AwakenNewObjects();
  net.SetSphereColliders({&Get<SphereCollider>(ball)});

  float widest = 0;
  for (int frame = 0; frame < 60; ++frame) {
    runner.Step();
    widest = std::max(widest, LargestGap(rest, net.Vertices()));
  }
  EXPECT_GT(widest, 0.03f) << "the ball pushed the net aside";
  EXPECT_LT(ball.GetTransform().Position().y, 3 - net.depth - 0.5f) << "and went through";

  EXPECT_TRUE(runner.RunUntil([this] { return net.IsSettled(); }, 6));
  EXPECT_LT(LargestGap(rest, net.Vertices()), 0.002f) << "back where it hung before";
}

TEST_F(ClothNetTest, SpheresNotGivenToTheNetPassStraightThrough) {
  const std::vector<glm::vec3> rest = Settle();
  GameObject& given = Ball("given", {5, 10, 0});
  Ball("stranger", {0, 4, 0});
  engine.AwakenNewObjects();
  net.SetSphereColliders({&Get<SphereCollider>(given)});
  runner.RunSeconds(1);
  EXPECT_EQ(net.Vertices(), rest);
  EXPECT_TRUE(net.IsSettled());
}

TEST_F(ClothNetTest, ASwitchedOffSphereIsIgnoredAndADestroyedOneDropped) {
  Settle();
  GameObject& ball = Ball("ball", {0, 3.2f, 0});
  engine.AwakenNewObjects();
  BodyOf(ball).SetKinematic(true);
  net.SetSphereColliders({&Get<SphereCollider>(ball)});
  ball.SetActive(false);
  runner.RunSeconds(0.5);
  EXPECT_TRUE(net.IsSettled());

  engine.DestroyNow(ball);
  runner.Step();
  EXPECT_TRUE(net.SphereColliders().empty());
}

TEST_F(ClothNetTest, TheNetFollowsItsRim) {
  const std::vector<glm::vec3> rest = Settle();
  const glm::vec3 nudge(0.1f, 0, 0);
  rim.GetTransform().SetPosition(glm::vec3(0, 3, 0) + nudge);
  runner.Step();
  EXPECT_FALSE(net.IsSettled()) << "a moved rim swings its net";
  Settle();
  EXPECT_LT(LargestGap(rest, net.Vertices(), nudge), 0.002f);

  const glm::vec3 carried(4, 0, 0);
  rim.GetTransform().SetPosition(glm::vec3(0, 3, 0) + nudge + carried);
  runner.Step();
  EXPECT_LT(LargestGap(rest, net.Vertices(), nudge + carried), 0.002f)
      << "carried across the court, the net goes along as it hangs rather than being dragged";
  EXPECT_TRUE(net.IsSettled()) << "and stays still";
}

TEST_F(ClothNetTest, ANetTooSmallToHangIsAClearError) {
  GameObject& other = engine.CreateObject("other", &rim);
  other.AddComponent<ClothNet>().columns = 2;
  EXPECT_THROW(
      {
        try {
          engine.AwakenNewObjects();
        } catch (const std::invalid_argument& error) {
          EXPECT_THAT(error.what(), ::testing::HasSubstr("rim/other"));
          throw;
        }
      },
      std::invalid_argument);
}

}  // namespace
}  // namespace hoopcraft::platform
