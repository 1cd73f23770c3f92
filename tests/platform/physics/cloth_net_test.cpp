/*
 * Hangs a ClothNet from a rim 3 m up, runs it frame by frame and compares its vertices with a copy
 * taken at rest. The usual course is to let the net settle, keep that copy, disturb the net with a
 * sphere or by moving the rim, then measure how far the nodes strayed and whether they came back.
 * Balls come from the physics fixture and act on the net once their colliders are passed to
 * SetSphereColliders. Shape fields are written before the first frame, since a bad shape is
 * reported when the engine awakens new objects.
 */
#include "platform/physics/cloth_net.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/physics/physics_fixture.h"

namespace hoopcraft::platform {
namespace {

using testing::PhysicsTest;

// Compares nodes index by index, so b must hold at least as many as a; an empty a gives 0. The
// shift is added to a: with the rest copy as a and a net moved 0.1 m along x, a shift of (0.1, 0,
// 0) brings the gap back to about 0.
float LargestGap(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b,
                 const glm::vec3& shift = glm::vec3(0)) {
  float largest = 0;
  for (size_t i = 0; i < a.size(); ++i)
    largest = std::max(largest, glm::length(a[i] + shift - b[i]));
  return largest;
}

class ClothNetTest : public PhysicsTest {
 protected:
  // net is made from rim, so rim must stay declared before it: members are initialised in
  // declaration order.
  ClothNetTest() : rim(engine.CreateObject("rim")), net(rim.AddComponent<ClothNet>()) {
    rim.GetTransform().SetPosition({0, 3, 0});
  }

  // Hangs the net and lets it come to rest.
  std::vector<glm::vec3> Settle() {
    // EXPECT rather than ASSERT, which needs a function returning void. After a timeout the
    // failure is recorded and the caller still gets the vertices, even in mid-swing.
    EXPECT_TRUE(runner.RunUntil([this] { return net.IsSettled(); }, 5)) << "the net never settled";
    return net.Vertices();
  }

  GameObject& rim;
  ClothNet& net;
};

TEST_F(ClothNetTest, HangsFromTheRimAsARingOfDiamonds) {
  const std::vector<glm::vec3> rest = Settle();
  const size_t columns = static_cast<size_t>(net.columns);
  // Nodes come as rows + 1 rings of columns nodes, so 6 rows by 12 columns make 84. A wrong count
  // ends the test here, before the loop below indexes the top ring.
  ASSERT_EQ(rest.size(), static_cast<size_t>(net.rows + 1) * columns);
  for (size_t i = 0; i < columns; ++i) {
    EXPECT_NEAR(glm::length(rest[i] - glm::vec3(0, 3, 0)), net.radius, 1e-5f) << "rim node " << i;
  }
  const float bottom = rest.back().y;
  EXPECT_NEAR(bottom, 3 - net.depth, 0.03f) << "hangs its depth, stretched a little by its weight";
  for (const glm::vec3& p : rest) EXPECT_LE(p.y, 3 + 1e-5f);

  // Indices are unsigned, so the upper bound is enough. Two indices make a line and three a
  // triangle, hence the remainders checked below.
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
  // 60 frames are one second. Falling freely the ball would drop about 4.9 m, from 4 to -0.9,
  // which leaves a margin for what the net slows it.
  for (int frame = 0; frame < 60; ++frame) {
    runner.Step();
    // The peak is kept over the run because the net may have swung back by the last frame.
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
  // Compared exactly, without a tolerance: a sleeping net keeps its vertices bit for bit while the
  // stranger falls down its axis and the given ball falls 5 m away.
  EXPECT_EQ(net.Vertices(), rest);
  EXPECT_TRUE(net.IsSettled());
}

TEST_F(ClothNetTest, ASwitchedOffSphereIsIgnoredAndADestroyedOneDropped) {
  Settle();
  GameObject& ball = Ball("ball", {0, 3.2f, 0});
  engine.AwakenNewObjects();
  // Kinematic, the ball would hang at 3.2, the same height that wakes the net in the test of a
  // ball coming near. The net staying settled is therefore due to the ball being switched off.
  BodyOf(ball).SetKinematic(true);
  net.SetSphereColliders({&Get<SphereCollider>(ball)});
  ball.SetActive(false);
  runner.RunSeconds(0.5);
  EXPECT_TRUE(net.IsSettled());

  engine.DestroyNow(ball);
  // The net is checked for the dead collider after a step, not straight after the destruction.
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
  // A jump of 4 m in one frame is treated unlike the 0.1 m nudge: the nodes move rigidly and the
  // net stays asleep. The rest copy dates from the first position, so the shift to compare with is
  // 4.1 m.
  rim.GetTransform().SetPosition(glm::vec3(0, 3, 0) + nudge + carried);
  runner.Step();
  EXPECT_LT(LargestGap(rest, net.Vertices(), nudge + carried), 0.002f)
      << "carried across the court, the net goes along as it hangs rather than being dragged";
  EXPECT_TRUE(net.IsSettled()) << "and stays still";
}

TEST_F(ClothNetTest, TheNetComesToRestWhateverItsShapeAndWhereverItHangs) {
  struct Case {
    const char* what;
    float radius;
    float depth;
    int rows;
    int columns;
    glm::vec3 rim;
  };
  // Once, nets like these circled for ever by a fraction of a millimetre a step (a one-way
  // string order, and float noise metres from the world's origin) and never went to sleep.
  const Case cases[] = {
      {"the court's", 0.2f, 0.42f, 6, 12, {0, 3.05f, 6.5f}},
      {"deep and wide", 0.3f, 0.6f, 8, 16, {0, 3.05f, 0}},
      {"far from the origin", 0.23f, 0.42f, 6, 12, {40, 3.05f, -25}},
      {"shallow and narrow", 0.15f, 0.3f, 4, 8, {0, 3.05f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& hoop = engine.CreateObject(c.what);
    hoop.GetTransform().SetPosition(c.rim);
    ClothNet& other = hoop.AddComponent<ClothNet>();
    other.radius = c.radius;
    // Keeps one taper for all cases; a radius of 0.2 gives a bottom of 0.124.
    other.bottomRadius = c.radius * 0.62f;
    other.depth = c.depth;
    other.rows = c.rows;
    other.columns = c.columns;
    EXPECT_TRUE(runner.RunUntil([&other] { return other.IsSettled(); }, 8));
    const std::vector<glm::vec3> rest = other.Vertices();
    runner.RunSeconds(1);
    EXPECT_TRUE(other.IsSettled());
    // Exact equality over a further second catches even a tiny creep that a tolerance would hide.
    EXPECT_TRUE(other.Vertices() == rest) << "asleep, it does not move at all";
  }
}

TEST_F(ClothNetTest, ABallComingNearWakesTheNetBeforeItTouches) {
  const std::vector<glm::vec3> rest = Settle();
  GameObject& ball = Ball("ball", {5, 3, 0});
  engine.AwakenNewObjects();
  BodyOf(ball).SetKinematic(true);
  net.SetSphereColliders({&Get<SphereCollider>(ball)});
  runner.Step();
  EXPECT_TRUE(net.IsSettled()) << "a ball out of reach leaves it asleep";

  ball.GetTransform().SetPosition({0, 3 + 0.12f + 0.08f, 0});
  runner.Step();
  EXPECT_FALSE(net.IsSettled()) << "8 cm above the ring";
  EXPECT_LT(LargestGap(rest, net.Vertices()), 1e-4f) << "awake, and not yet touched";

  // Taking the ball away again lets the net fall asleep, which Settle checks.
  ball.GetTransform().SetPosition({5, 3, 0});
  Settle();
}

TEST_F(ClothNetTest, ABallDraggingTheNetAlongDoesNotSwingItUpOverTheRing) {
  // The court's net, and balls that drop through its ring heading for the board as well as
  // down, as the game's throws do: the ball carries the net with it, and a net let go at the
  // ball's speed once swung up and folded over its ring.
  net.radius = 0.2f;
  net.bottomRadius = 0.124f;
  Settle();
  for (const float forward : {0.0f, 2.0f, 3.6f, 5.0f}) {
    SCOPED_TRACE("forward at " + std::to_string(forward) + " m/s");
    // Starts further back the faster it flies, so each throw crosses the ring near its centre.
    // From 3.45 the fall to 3 takes about 0.083 s; at 3.6 m/s the ball goes from z -0.288 to about
    // 0.01.
    GameObject& ball = Ball("ball", {0, 3.45f, -forward * 0.08f});
    engine.AwakenNewObjects();
    BodyOf(ball).SetVelocity({0, -5, forward});
    net.SetSphereColliders({&Get<SphereCollider>(ball)});
    float highest = -1;
    for (int frame = 0; frame < 90; ++frame) {
      runner.Step();
      const std::vector<glm::vec3>& nodes = net.Vertices();
      // Skips the top ring: its nodes sit at the rim's height, so their 0 would break the limit of
      // -0.01.
      for (size_t i = static_cast<size_t>(net.columns); i < nodes.size(); ++i) {
        highest = std::max(highest, nodes[i].y - 3);
      }
    }
    EXPECT_LT(ball.GetTransform().Position().y, 2) << "the ball went through";
    EXPECT_LT(highest, -0.01f) << "every node stayed below the ring";
    // The next throw must meet a net at rest and no earlier ball.
    engine.DestroyNow(ball);
    Settle();
  }
}

TEST_F(ClothNetTest, ANetTooSmallToHangIsAClearError) {
  // A child of the rim, so that the error has a path to name, not just the object's own name.
  GameObject& other = engine.CreateObject("other", &rim);
  other.AddComponent<ClothNet>().columns = 2;
  // The inner catch reads the message and rethrows, so that EXPECT_THROW still sees the
  // exception's type.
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
