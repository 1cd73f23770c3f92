/*
 * Checks how local and world poses follow from each other through parent links, and how objects
 * are found by path. The fixture's two objects begin as unrelated roots, and each test links them
 * as it needs. World values are compared with a tolerance, since they come out of rotations and
 * scaling.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/app/engine.h"

namespace hoopcraft::platform {
namespace {

// Compares each component separately and prints both vectors, because a failed true/false check
// would show neither.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, tolerance)))
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
  // Both references are bound by creating objects in the engine, so it has to be declared above
  // them.
  GameObject& parent = engine.CreateObject("parent");
  GameObject& child = engine.CreateObject("child");
};

TEST_F(TransformTest, WorldPoseFollowsTheParentChain) {
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  child.SetParent(&parent, false);
  // The point (0, 0, 1) is doubled by the parent's scale, turned to (2, 0, 0) and moved by 10,
  // giving (12, 0, 0).
  child.GetTransform().SetLocalPosition({0, 0, 1});
  // +z of a parent turned 90° about y points along +x (left-handed, y up).
  ExpectNear(child.GetTransform().Position(), {12, 0, 0});
  ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
  ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});

  // The offset from the parent is (0, 4, 0). The turn about y leaves it alone and the scale of 2
  // halves it to (0, 2, 0).
  child.GetTransform().SetPosition({10, 4, 0});
  ExpectNear(child.GetTransform().LocalPosition(), {0, 2, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPoseAsAsked) {
  parent.GetTransform().SetLocalPosition({5, 1, 0});
  child.GetTransform().SetLocalPosition({1, 1, 1});

  child.SetParent(&parent, true);
  ExpectNear(child.GetTransform().Position(), {1, 1, 1});
  // (1, 1, 1) minus the parent's (5, 1, 0). Detaching with false below keeps these local numbers,
  // which then become the world position.
  ExpectNear(child.GetTransform().LocalPosition(), {-4, 0, 1});

  child.SetParent(nullptr, false);
  ExpectNear(child.GetTransform().Position(), {-4, 0, 1});
  EXPECT_EQ(engine.Find("child"), &child);
  // The new object is a child of the parent, so this would close a loop in the hierarchy.
  EXPECT_THROW(parent.SetParent(&parent.GetEngine().CreateObject("x", &parent)), std::logic_error);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {0, 270, 0}, {80, 10, 5}};
  for (const glm::vec3& degrees : cases) {
    child.GetTransform().SetEulerAngles(degrees);
    // Angles must come back as they were given: 350 and not -10.
    ExpectNear(child.GetTransform().EulerAngles(), degrees, 1e-2f);
  }
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
  child.GetTransform().SetPosition({0, 1, 0});
  // The argument is a point in the world, not a direction: seen from (0, 1, 0) it lies straight
  // along +z.
  child.GetTransform().LookAt({0, 1, 5});
  ExpectNear(child.GetTransform().Forward(), {0, 0, 1});
  child.GetTransform().LookAt({3, 1, 0});
  ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
}

TEST_F(TransformTest, FindChildWalksPathsAndChildIndexChecksItsRange) {
  child.SetParent(&parent);
  GameObject& grandchild = engine.CreateObject("grandchild", &child);
  EXPECT_EQ(parent.FindChild("child/grandchild"), &grandchild);
  // The engine's path starts at a root object, whereas FindChild starts below the object it is
  // called on.
  EXPECT_EQ(engine.Find("parent/child/grandchild"), &grandchild);
  EXPECT_EQ(parent.FindChild("child/nobody"), nullptr);
  EXPECT_EQ(&parent.Child(0), &child);
  EXPECT_THROW(parent.Child(1), std::out_of_range);
  EXPECT_EQ(grandchild.Path(), "parent/child/grandchild");
}

}  // namespace
}  // namespace hoopcraft::platform
