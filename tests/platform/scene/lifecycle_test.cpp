/*
 * Pins down the order in which component callbacks run while objects come alive, update, switch on
 * and off, get copied and are destroyed. Probe components write "label.callback" entries to one
 * shared journal, runner.Step() plays a frame, and the tests compare the journal with the exact
 * sequence they expect. A newly created object stays silent until a frame or AwakenNewObjects()
 * brings it alive; after that come load, activate, start and update. Small helper components
 * trigger activation or destruction from within an update, where the order is hardest to get
 * right.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/shared/event_channel.h"
#include "support/probe.h"

namespace hoopcraft::platform {
namespace {

using ::testing::ElementsAre;
using testing::Probe;

class LifecycleTest : public ::testing::Test {
 protected:
  GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject& object = engine.CreateObject(name, parent);
    // The object's name doubles as the probe's label, so entries read like "parent.OnLoad".
    object.AddComponent<Probe>(&journal, name);
    return object;
  }
  // Hands over the entries and leaves the journal empty, so each check covers only what ran since
  // the previous Take().
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;  // outlives the engine, whose objects write to it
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

  // The child goes off by itself first, so the parent's deactivation has nothing left to report
  // for it, and switching the parent back on does not revive it.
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
  // Switched off before any frame has run, so the two frames below pass without even loading it.
  object.SetActive(false);
  runner.Step(2);
  EXPECT_TRUE(Take().empty());
  object.SetActive(true);
  runner.Step();
  EXPECT_THAT(Take(),
              ElementsAre("late.OnLoad", "late.OnActivate", "late.OnStart", "late.OnUpdate"));
}

// Activates another object from inside its own OnUpdate.
class Activator : public ComponentOf<Activator> {
 public:
  explicit Activator(GameObject* target) : _target(target) {}
  void OnUpdate() override { _target->SetActive(true); }

 private:
  GameObject* _target;
};

// Destroys its own object from OnUpdate, deferred or at once.
class SelfDestroyer : public ComponentOf<SelfDestroyer> {
 public:
  explicit SelfDestroyer(bool now) : _now(now) {}
  void OnUpdate() override {
    if (_now) {
      // Nothing of this component may be touched after the call, as its own object is being
      // destroyed.
      GetEngine().DestroyNow(Owner());
    } else {
      GetEngine().Destroy(Owner());
    }
  }

 private:
  bool _now;
};

TEST_F(LifecycleTest, ComponentActivatedDuringTheUpdateWalkFirstUpdatesNextFrame) {
  GameObject& sleeper = Make("sleeper");
  sleeper.SetActive(false);
  GameObject& waker = engine.CreateObject("waker");
  waker.AddComponent<Activator>(&sleeper);
  runner.Step();
  // The sleeper loads and activates inside the waker's OnUpdate, but its start and first update
  // are left to the next frame.
  EXPECT_THAT(Take(), ElementsAre("sleeper.OnLoad", "sleeper.OnActivate"));
  runner.Step();
  EXPECT_THAT(Take(), ElementsAre("sleeper.OnStart", "sleeper.OnUpdate"));
}

TEST_F(LifecycleTest, DeferredDestroyWaitsForTheEndOfTheFrameAndGoesChildrenFirst) {
  GameObject& parent = Make("parent");
  Make("child", &parent);
  // The parent asks for its destruction during its own update, yet "child" and "after" still get
  // theirs in the same frame. Only then does the subtree go, each object deactivated and then
  // destroyed.
  parent.AddComponent<SelfDestroyer>(false);
  GameObject& after = Make("after");
  // Taken before the frame, because the plain reference to the parent must not be used once the
  // object is gone.
  const ObjectRef ref = parent.Ref();

  runner.Step();
  EXPECT_THAT(Take(),
              ElementsAre("parent.OnLoad", "parent.OnActivate", "child.OnLoad", "child.OnActivate",
                          "after.OnLoad", "after.OnActivate", "parent.OnStart", "child.OnStart",
                          "after.OnStart", "parent.OnUpdate", "child.OnUpdate", "after.OnUpdate",
                          "child.OnDeactivate", "child.OnDestroy", "parent.OnDeactivate",
                          "parent.OnDestroy"));
  EXPECT_FALSE(ref) << "the handle turns null";
  EXPECT_EQ(engine.Find("parent"), nullptr);
  EXPECT_EQ(engine.Find("after"), &after);
}

TEST_F(LifecycleTest, DestroyNowDuringTheWalkStopsTheDestroyedComponentsAtOnce) {
  GameObject& first = engine.CreateObject("first");
  // Added ahead of the probe so that it updates first. The probe has already had OnStart, but its
  // OnUpdate must not run once the object is destroyed, while "second" carries on as usual.
  first.AddComponent<SelfDestroyer>(true);
  first.AddComponent<Probe>(&journal, "first");
  Make("second");
  runner.Step();
  EXPECT_THAT(Take(), ElementsAre("first.OnLoad", "first.OnActivate", "second.OnLoad",
                                  "second.OnActivate", "first.OnStart", "second.OnStart",
                                  "first.OnDeactivate", "first.OnDestroy", "second.OnUpdate"));
}

TEST_F(LifecycleTest,
       AnInactiveObjectIsDestroyedWithoutDeactivationAndANeverLoadedOneSilently) {
  GameObject& loaded = Make("loaded");
  GameObject& never = Make("never");
  never.SetActive(false);
  runner.Step();
  // The OnDeactivate caused here is thrown away by Take(), so what is left for "loaded" is
  // OnDestroy alone. The other object never got OnLoad, so it owes no OnDestroy either.
  loaded.SetActive(false);
  Take();
  engine.DestroyNow(loaded);
  engine.DestroyNow(never);
  EXPECT_THAT(Take(), ElementsAre("loaded.OnDestroy"));
}

TEST_F(LifecycleTest, InstantiateCopiesTheTreeAndBringsAnActiveCopyAliveAtOnce) {
  GameObject& templ = Make("ball");
  Make("model", &templ);
  templ.GetTransform().SetLocalPosition({1, 2, 3});
  templ.SetTag("Ball");
  GameObject& holder = engine.CreateObject("holder");
  runner.Step();
  Take();

  GameObject& copy = engine.Instantiate(templ, &holder);
  // The copied probes have the originals' labels and write to the same journal. Renaming them now,
  // after the load and activate entries, lets the next frame tell copies from originals.
  for (const auto& component : copy.GetComponentsInChildren<Probe>()) {
    component->SetLabel("copy-" + component->Label());
  }
  EXPECT_THAT(Take(),
              ElementsAre("ball.OnLoad", "ball.OnActivate", "model.OnLoad", "model.OnActivate"))
      << "the copy's callbacks run inside Instantiate (still under the original labels)";
  EXPECT_EQ(copy.Name(), "ball");
  EXPECT_EQ(copy.Tag(), "Ball");
  EXPECT_EQ(copy.Parent(), &holder);
  EXPECT_EQ(copy.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
  ASSERT_NE(copy.FindChild("model"), nullptr);
  // The child must be a copy of its own, not the template's child shared between two parents.
  EXPECT_NE(copy.FindChild("model"), templ.FindChild("model"));

  // The originals had their OnStart in the earlier frame, so only the copies start here.
  runner.Step();
  EXPECT_THAT(Take(), ElementsAre("copy-ball.OnStart", "copy-model.OnStart", "ball.OnUpdate",
                                  "model.OnUpdate", "copy-ball.OnUpdate", "copy-model.OnUpdate"));
}

TEST_F(LifecycleTest, AnInactiveTemplateGivesAnInactiveCopyThatLoadsWhenSwitchedOn) {
  GameObject& templ = Make("template");
  templ.SetActive(false);
  runner.Step();
  GameObject& copy = engine.Instantiate(templ);
  EXPECT_TRUE(Take().empty());
  // Loading happens within SetActive itself, with no frame in between. The entries say "template"
  // because the label was copied.
  copy.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("template.OnLoad", "template.OnActivate"));
}

TEST_F(LifecycleTest, AppPauseAndQuitReachActiveComponentsOnly) {
  Make("on");
  Make("off").SetActive(false);
  runner.Step();
  Take();
  engine.SendAppPause(true);
  engine.SendAppQuit();
  EXPECT_THAT(Take(), ElementsAre("on.OnAppPause(true)", "on.OnAppQuit"));
}

TEST_F(LifecycleTest, SubscriptionsEndAtDeactivationOrDestruction) {
  // Holds two subscriptions of different length. The one made in OnActivate ends with each
  // deactivation and is made afresh on the next activation; the one made in OnLoad lasts until the
  // component is destroyed.
  struct Listener : ComponentOf<Listener> {
    explicit Listener(EventChannel<int>* source) : channel(source) {}
    void OnActivate() override {
      UntilDeactivated(channel->Observe([this](int) { ++whileActive; }));
    }
    void OnLoad() override {
      UntilDestroyed(channel->Observe([this](int) { ++whileAlive; }));
    }
    EventChannel<int>* channel;
    int whileActive = 0;
    int whileAlive = 0;
  };
  auto& channel = engine.Assets().Create<EventChannel<int>>("numbers");
  GameObject& object = engine.CreateObject("listener");
  Listener& listener = object.AddComponent<Listener>(&channel);
  // Brings the listener alive without playing a frame, so that it has subscribed before the first
  // Raise().
  engine.AwakenNewObjects();

  channel.Raise(1);
  object.SetActive(false);
  channel.Raise(2);
  // The first event reached both handlers and the second only the one from OnLoad, hence 1 and 2.
  EXPECT_EQ(listener.whileActive, 1);
  EXPECT_EQ(listener.whileAlive, 2);

  object.SetActive(true);
  channel.Raise(3);
  EXPECT_EQ(listener.whileActive, 2);
  // Must come after the last look at the counters, since the listener reference dies with its
  // object.
  engine.DestroyNow(object);
  EXPECT_EQ(channel.HandlerCount(), 0u) << "a destroyed component is never called";
}

}  // namespace
}  // namespace hoopcraft::platform
