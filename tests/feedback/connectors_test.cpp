/*
 * Checks the components that enter an object in a shared list while it is active and take it out
 * when it is switched off or destroyed. Each test points a connector at one of the fixture's lists
 * and then calls AwakenNewObjects, which does the first registration. That call is also where a
 * wrongly built object throws std::logic_error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "feedback/add_to_cloth_list.h"
#include "feedback/add_to_object_list.h"
#include "feedback/add_to_sphere_collider_list.h"
#include "platform/app/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cloth_net.h"
#include "platform/physics/sphere_collider.h"

namespace hoopcraft::AssetConnectors {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ConnectorTest : public ::testing::Test {
 protected:
  // The list pointer is set before the object is awakened, because the connector needs it as soon
  // as it comes alive.
  platform::GameObject& Ball(const std::string& name) {
    platform::GameObject& ball = engine.CreateObject(name);
    ball.AddComponent<platform::SphereCollider>(0.12f);
    ball.AddComponent<AddToSphereColliderList>().list = &colliders;
    return ball;
  }
  platform::SphereCollider* SphereOf(platform::GameObject& object) {
    return object.GetComponent<platform::SphereCollider>();
  }

  // The lists are declared before the engine and so destroyed after it, which keeps the
  // connectors' raw pointers valid while the engine takes its objects down.
  platform::ValueList<platform::SphereCollider*> colliders;
  platform::ValueList<platform::ClothNet*> cloths;
  platform::ValueList<platform::ObjectRef> objects;
  platform::Engine engine;
};

TEST_F(ConnectorTest, AListHoldsTheActiveItemsOnceEachInTheOrderTheyBecameActive) {
  platform::GameObject& a = Ball("a");
  platform::GameObject& b = Ball("b");
  platform::GameObject& c = Ball("c");
  engine.AwakenNewObjects();
  EXPECT_THAT(colliders.Items(), ElementsAre(SphereOf(a), SphereOf(b), SphereOf(c)));
  // From a, b, c the list goes to b, c; switching a on again appends it, giving b, c, a, and
  // destroying b leaves c, a.
  a.SetActive(false);
  EXPECT_THAT(colliders.Items(), ElementsAre(SphereOf(b), SphereOf(c)));
  a.SetActive(true);
  EXPECT_THAT(colliders.Items(), ElementsAre(SphereOf(b), SphereOf(c), SphereOf(a)));
  engine.DestroyNow(b);
  EXPECT_THAT(colliders.Items(), ElementsAre(SphereOf(c), SphereOf(a)));
}

TEST_F(ConnectorTest, AnItemAlreadyInTheListIsNotAddedTwice) {
  platform::GameObject& a = Ball("a");
  engine.AwakenNewObjects();
  a.SetActive(false);
  colliders.Add(SphereOf(a));  // someone else put it there
  a.SetActive(true);
  EXPECT_THAT(colliders.Items(), ElementsAre(SphereOf(a)));
}

TEST_F(ConnectorTest, SwitchingOffAnItemSomeoneElseRemovedDoesNothing) {
  platform::GameObject& a = Ball("a");
  platform::GameObject& b = Ball("b");
  engine.AwakenNewObjects();
  // The connector's own removal then finds nothing to take out, and b's entry must survive it.
  colliders.Remove(SphereOf(a));
  a.SetActive(false);
  EXPECT_THAT(colliders.Items(), ElementsAre(SphereOf(b)));
}

TEST_F(ConnectorTest, TheClothAndObjectConnectorsKeepTheirItemsTheSameWay) {
  platform::GameObject& net = engine.CreateObject("net");
  auto& cloth = net.AddComponent<platform::ClothNet>();
  net.AddComponent<AddToClothList>().list = &cloths;
  platform::GameObject& thing = engine.CreateObject("thing");
  thing.AddComponent<AddToObjectList>().list = &objects;
  engine.AwakenNewObjects();
  EXPECT_THAT(cloths.Items(), ElementsAre(&cloth));
  EXPECT_THAT(objects.Items(), ElementsAre(thing.Ref()));
  net.SetActive(false);
  thing.SetActive(false);
  EXPECT_THAT(cloths.Items(), IsEmpty());
  EXPECT_THAT(objects.Items(), IsEmpty());
}

TEST_F(ConnectorTest, ABallWhoseFirstColliderIsNoSphereIsASetUpErrorWhenItComesAlive) {
  platform::GameObject& boxy = engine.CreateObject("boxy");
  // The box goes on first: the object does have a sphere, yet the first collider decides.
  boxy.AddComponent<platform::BoxCollider>();
  boxy.AddComponent<platform::SphereCollider>();
  boxy.AddComponent<AddToSphereColliderList>().list = &colliders;
  EXPECT_THROW(engine.AwakenNewObjects(), std::logic_error);
}

TEST_F(ConnectorTest, AClothConnectorWithoutANetIsASetUpError) {
  // Adding the connector to a bare object does not throw; the error waits for the awakening.
  engine.CreateObject("bare").AddComponent<AddToClothList>().list = &cloths;
  EXPECT_THROW(engine.AwakenNewObjects(), std::logic_error);
}

}  // namespace
}  // namespace hoopcraft::AssetConnectors
