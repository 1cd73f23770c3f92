/*
 * Pins down how the pool copies a template object, hands copies out and lets them go. A copy
 * counts as free while it is inactive in the scene, so callers return one by switching it off
 * rather than by calling the pool. The fixture's probe writes the lifecycle calls of the template
 * and its copies to a shared journal, which shows the order of loading, switching and destruction.
 * Handles held outside the pool show whether a copy still exists after the pool has dropped it.
 */
#include "shooting/object_pool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "support/probe.h"

namespace hoopcraft::Helpers {
namespace {

using platform::GameObject;
using ::testing::ElementsAre;

// The template sits under a moved and turned holder, so its world pose differs from its local one:
// local (0, 1, 0) is (1, 3, 3) in the world. A top-level copy made from the local values would
// land in the wrong place.
class ObjectPoolTest : public ::testing::Test {
 protected:
  ObjectPoolTest() {
    holder.GetTransform().SetPosition({1, 2, 3});
    holder.GetTransform().SetEulerAngles({0, 90, 0});
    ball.GetTransform().SetLocalPosition({0, 1, 0});
    ball.AddComponent<testing::Probe>(&journal, "copy");
    // The template's own start-up reports are flushed here and then cleared, which leaves the
    // journal with what the pool causes.
    engine.AwakenNewObjects();
    journal.clear();
  }

  GameObject* At(const ObjectPool& pool, size_t index) const { return pool.Pool().at(index).Get(); }

  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  platform::Engine engine;
  // The holder must be declared before the ball, since members are initialised in declaration
  // order and the ball takes it as parent.
  GameObject& holder = engine.CreateObject("holder");
  GameObject& ball = engine.CreateObject("ball", &holder);
};

TEST_F(ObjectPoolTest, FillMakesSwitchedOffTopLevelCopiesWhereTheTemplateIs) {
  ObjectPool pool(ball, 3);
  ASSERT_EQ(pool.Pool().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    GameObject& copy = *At(pool, i);
    EXPECT_NE(&copy, &ball);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(copy.Parent(), nullptr);
    EXPECT_LT(glm::length(copy.GetTransform().Position() - ball.GetTransform().Position()), 1e-5f);
    EXPECT_LT(glm::length(copy.GetTransform().EulerAngles() - glm::vec3(0, 90, 0)), 1e-3f);
  }
  // Each copy comes up active like the template and is switched off before the next one is made,
  // so the three calls repeat per copy.
  EXPECT_THAT(journal, ElementsAre("copy.OnLoad", "copy.OnActivate", "copy.OnDeactivate",
                                   "copy.OnLoad", "copy.OnActivate", "copy.OnDeactivate",
                                   "copy.OnLoad", "copy.OnActivate", "copy.OnDeactivate"));
  EXPECT_TRUE(ball.ActiveSelf()) << "the template is left alone";
}

TEST_F(ObjectPoolTest, FreeCopiesAreHandedOutEarliestMadeFirstAndThePoolGrowsWhenNoneIsFree) {
  ObjectPool pool(ball, 3);
  GameObject& first = pool.GetFromPool(true);
  GameObject& second = pool.GetFromPool(true);
  GameObject& third = pool.GetFromPool(true);
  EXPECT_EQ(&first, At(pool, 0));
  EXPECT_EQ(&second, At(pool, 1));
  EXPECT_EQ(&third, At(pool, 2));

  // Released in reverse order on purpose: the pool still returns the first copy, because it
  // searches by position and not by time of release.
  second.SetActive(false);
  first.SetActive(false);
  EXPECT_EQ(&pool.GetFromPool(true), &first);
  EXPECT_EQ(&pool.GetFromPool(false), &second);
  EXPECT_FALSE(second.ActiveSelf()) << "handed out switched off, for the caller to switch on";
  EXPECT_EQ(&pool.GetFromPool(true), &second) << "still free: it was never switched on";
  second.SetActive(true);

  // All three copies are on, so this call has to make a fourth. The false argument does not switch
  // the new copy off.
  GameObject& grown = pool.GetFromPool(false);
  EXPECT_EQ(pool.Pool().size(), 4u);
  EXPECT_EQ(&grown, At(pool, 3));
  EXPECT_TRUE(grown.ActiveSelf()) << "a new copy keeps the template's own flag";
}

TEST_F(ObjectPoolTest, ACopyUnderASwitchedOffParentIsFree) {
  ObjectPool pool(ball, 1);
  GameObject& copy = pool.GetFromPool(true);
  GameObject& shelf = engine.CreateObject("shelf");
  copy.SetParent(&shelf);
  // The copy's own flag stays on and just its parent is off, so the pool must judge by the state
  // in the hierarchy.
  shelf.SetActive(false);
  EXPECT_EQ(&pool.GetFromPool(true), &copy);
  EXPECT_EQ(pool.Pool().size(), 1u);
}

TEST_F(ObjectPoolTest, FillingAgainDropsTheEarlierCopiesFromThePoolButNotFromTheScene) {
  ObjectPool pool(ball, 2);
  // Kept by value, so that the handle survives the refill and can tell whether the object still
  // exists.
  const platform::ObjectRef earlier = pool.Pool()[0];
  pool.GetFromPool(true);
  pool.Fill(2);
  ASSERT_TRUE(earlier);
  EXPECT_TRUE(earlier->ActiveSelf()) << "left as it was";
  EXPECT_NE(pool.Pool()[0], earlier);
  EXPECT_NE(&pool.GetFromPool(true), earlier.Get());
}

TEST_F(ObjectPoolTest, DestroyAllItemsDestroysEveryCopyAtOnceAndKeepsTheTemplate) {
  ObjectPool pool(ball, 3);
  pool.GetFromPool(true);
  const std::vector<platform::ObjectRef> copies = pool.Pool();
  journal.clear();
  pool.DestroyAllItems();
  EXPECT_TRUE(pool.Pool().empty());
  for (const auto& copy : copies) EXPECT_FALSE(copy) << "gone without waiting for a frame";
  // The one copy that was on reports being switched off first. The other two were already off and
  // go straight to destruction.
  EXPECT_THAT(journal, ElementsAre("copy.OnDeactivate", "copy.OnDestroy", "copy.OnDestroy",
                                   "copy.OnDestroy"));
  EXPECT_FALSE(ball.IsDestroyed());
  GameObject& fresh = pool.GetFromPool(true);
  EXPECT_EQ(&fresh, At(pool, 0)) << "an emptied pool makes a new copy";
}

TEST_F(ObjectPoolTest, ANonPositiveSizeLeavesThePoolEmpty) {
  // A negative size must not reach an unsigned count, where -3 would become an enormous number.
  for (const int size : {0, -3}) {
    ObjectPool pool(ball, size);
    EXPECT_TRUE(pool.Pool().empty()) << size;
  }
}

TEST_F(ObjectPoolTest, ADestroyedCopyIsSkippedAndAGoneTemplateIsAClearError) {
  ObjectPool pool(ball, 2);
  engine.DestroyNow(*At(pool, 0));
  GameObject& handed = pool.GetFromPool(true);
  EXPECT_EQ(&handed, At(pool, 1));
  // The remaining copy is in use, so the next request needs a new one and runs into the missing
  // template.
  engine.DestroyNow(ball);
  EXPECT_THROW(
      {
        try {
          // The message is checked inside and the error thrown again, so that the outer macro can
          // still check its type.
          pool.GetFromPool(true);
        } catch (const std::logic_error& error) {
          EXPECT_THAT(error.what(), ::testing::HasSubstr("template"));
          throw;
        }
      },
      std::logic_error);
}

}  // namespace
}  // namespace hoopcraft::Helpers
