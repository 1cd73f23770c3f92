/*
 * Checks the world-space centre, radius and bounds that sphere and box colliders derive from their
 * object's transform and its parent's, and that an instantiated copy keeps its collider and body
 * settings. The geometry tests set transforms and read the bounds straight away, without running a
 * frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace hoopcraft::platform {
namespace {

// The tolerance is on the length of the difference, not on each axis.
MATCHER_P(NearVec, expected, "") {
  return glm::length(arg - expected) < 1e-5f;
}

// Bounds come from the transform alone: no physics world is installed here.
class ColliderTest : public ::testing::Test {
 protected:
  // The engine comes first because the two objects below are created from it in declaration order.
  Engine engine;
  GameObject& parent = engine.CreateObject("parent");
  GameObject& object = engine.CreateObject("object", &parent);
};

// The centre offset (0, 1, 0) is scaled by the parent's 2 to (0, 2, 0) and added to (1, 2, 3),
// giving (1, 4, 3). The combined scale is (1.5, 2, 1), so the radius is 0.5 times 2, and the
// bounds reach 1 to each side.
TEST_F(ColliderTest, ASpheresBoundsTakeItsCentreAndTheLargestAxisOfItsScale) {
  parent.GetTransform().SetPosition({1, 2, 3});
  parent.GetTransform().SetLocalScale({1, 2, 1});
  object.GetTransform().SetLocalScale({1.5f, 1, 1});
  auto& sphere = object.AddComponent<SphereCollider>(0.5f);
  sphere.SetCenter({0, 1, 0});

  EXPECT_THAT(sphere.WorldCenter(), NearVec(glm::vec3(1, 4, 3)));
  EXPECT_FLOAT_EQ(sphere.WorldRadius(), 1.0f);
  const Bounds bounds = sphere.WorldBounds();
  EXPECT_THAT(bounds.min, NearVec(glm::vec3(0, 3, 2)));
  EXPECT_THAT(bounds.max, NearVec(glm::vec3(2, 5, 4)));
}

TEST_F(ColliderTest, ABoxsBoundsEncloseItTurnedAndScaled) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 scale;
    glm::vec3 extents;
  };
  const float diagonal = std::sqrt(2.0f);
  // Extents are half sizes, so the box of (2, 1, 4) starts from (1, 0.5, 2). A quarter turn about
  // y swaps x and z; at 45 degrees both become (1 + 2) / sqrt(2), about 2.12. The mirrored y scale
  // of -1 must still give a positive 0.5.
  const Case cases[] = {
      {{0, 0, 0}, {1, 1, 1}, {1, 0.5f, 2}},
      {{0, 90, 0}, {1, 1, 1}, {2, 0.5f, 1}},
      {{0, 45, 0}, {1, 1, 1}, {1.5f * diagonal, 0.5f, 1.5f * diagonal}},
      {{0, 0, 0}, {2, -1, 1}, {2, 0.5f, 2}},
  };
  auto& box = object.AddComponent<BoxCollider>(glm::vec3(2, 1, 4));
  object.GetTransform().SetPosition({0, 5, 0});
  // One box serves all cases: each overwrites rotation and scale, while the position stays, so the
  // centre is the same throughout.
  for (const Case& c : cases) {
    object.GetTransform().SetEulerAngles(c.euler);
    object.GetTransform().SetLocalScale(c.scale);
    const Bounds bounds = box.WorldBounds();
    EXPECT_THAT(bounds.Center(), NearVec(glm::vec3(0, 5, 0)));
    EXPECT_THAT(bounds.Extents(), NearVec(c.extents)) << "turned " << c.euler.y;
  }
}

TEST_F(ColliderTest, ACopyKeepsItsSettings) {
  auto& sphere = object.AddComponent<SphereCollider>(0.3f);
  sphere.SetTrigger(true);
  sphere.SetBounciness(0.7f);
  object.AddComponent<RigidBody>(2.0f).SetKinematic(true);
  engine.AwakenNewObjects();
  GameObject& copy = engine.Instantiate(object);
  const auto* copied = copy.GetComponent<SphereCollider>();
  const auto* body = copy.GetComponent<RigidBody>();
  // Ends the test before either pointer is dereferenced.
  ASSERT_TRUE(copied != nullptr && body != nullptr);
  EXPECT_FLOAT_EQ(copied->Radius(), 0.3f);
  EXPECT_TRUE(copied->IsTrigger());
  EXPECT_FLOAT_EQ(copied->Bounciness(), 0.7f);
  // The copied collider must link to the body on its own object, not to the original's.
  EXPECT_EQ(copied->AttachedRigidBody(), body);
  EXPECT_FLOAT_EQ(body->Mass(), 2.0f);
  EXPECT_TRUE(body->IsKinematic());
}

}  // namespace
}  // namespace hoopcraft::platform
