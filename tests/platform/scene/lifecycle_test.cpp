#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "support/probe.h"

namespace hoopcraft::platform {
namespace {

using ::testing::ElementsAre;
using testing::Probe;

class LifecycleTest : public ::testing::Test {
 protected:
  GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject& object = engine.CreateObject(name, parent);
    object.AddComponent<Probe>(&journal, name);
    return object;
  }
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  // Before the engine: the engine's destructor still notes OnDestroy calls in it.
  std::vector<std::string> journal;
  Engine engine;
  Runner runner{engine};
};

TEST_F(LifecycleTest, NewObjectsComeAliveParentFirstThenStartBeforeTheirFirstUpdate) {
  GameObject& parent = Make("parent");
  Make("child", &parent);
  EXPECT_TRUE(journal.empty()) << "nothing runs before the object comes alive";

  runner.Step();
  EXPECT_THAT(Take(),
              ElementsAre("parent.OnLoad", "parent.OnActivate", "child.OnLoad", "child.OnActivate",
                          "parent.OnStart", "child.OnStart", "parent.OnUpdate", "child.OnUpdate"));
  runner.Step();
  EXPECT_THAT(Take(), ElementsAre("parent.OnUpdate", "child.OnUpdate"));
}

TEST_F(LifecycleTest, DeactivationReachesTheSubtreeAndReactivationSkipsLoadAndStart) {
  GameObject& parent = Make("parent");
  GameObject& child = Make("child", &parent);
  runner.Step();
  Take();

  child.SetActive(false);
  parent.SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("child.OnDeactivate", "parent.OnDeactivate"));
  EXPECT_FALSE(child.ActiveInHierarchy());

  parent.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("parent.OnActivate")) << "the child is still off by itself";
  child.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("child.OnActivate"));
  runner.Step();
  EXPECT_THAT(Take(), ElementsAre("parent.OnUpdate", "child.OnUpdate"));
}

TEST_F(LifecycleTest, AnObjectCreatedInactiveLoadsOnlyWhenFirstActive) {
  GameObject& object = Make("late");
  object.SetActive(false);
  runner.Step(2);
  EXPECT_TRUE(Take().empty());
  object.SetActive(true);
  runner.Step();
  EXPECT_THAT(Take(),
              ElementsAre("late.OnLoad", "late.OnActivate", "late.OnStart", "late.OnUpdate"));
}

}  // namespace
}  // namespace hoopcraft::platform
