#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shared/asset_registry.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft::platform {
namespace {

using ::testing::ElementsAre;

struct Recipient {
  Recipient(std::vector<std::string>* sink, std::string label)
      : journal(sink), name(std::move(label)) {}
  void HandleOnNumber(int value) { journal->push_back(name + ":" + std::to_string(value)); }
  void HandleOnOther(int value) { journal->push_back(name + "/other:" + std::to_string(value)); }
  std::vector<std::string>* journal;
  std::string name;
};

TEST(EventChannelTest, HandlersRunInRegistrationOrderAndNestedRaisesRunToCompletion) {
  EventChannel<int> outer;
  EventChannel<int> inner;
  std::vector<std::string> journal;
  Subscription a = outer.Observe([&](int v) {
    journal.push_back("a" + std::to_string(v));
    inner.Raise(v * 10);
  });
  Subscription b = outer.Observe([&](int v) { journal.push_back("b" + std::to_string(v)); });
  Subscription c = inner.Observe([&](int v) { journal.push_back("c" + std::to_string(v)); });
  outer.Raise(1);
  EXPECT_THAT(journal, ElementsAre("a1", "c10", "b1"));
}

TEST(EventChannelTest, AHandlerAddedDuringARaiseWaitsForTheNextOne) {
  EventChannel<void> channel;
  int late = 0;
  Subscription lateSubscription;
  Subscription adder = channel.Observe([&] {
    if (!lateSubscription.IsActive()) lateSubscription = channel.Observe([&] { ++late; });
  });
  channel.Raise();
  EXPECT_EQ(late, 0);
  channel.Raise();
  EXPECT_EQ(late, 1);
}

TEST(EventChannelTest, AHandlerRemovedDuringARaiseIsNotCalledAfterItsRemoval) {
  EventChannel<void> channel;
  int second = 0;
  Subscription secondSubscription;
  Subscription remover = channel.Observe([&] { secondSubscription.Dispose(); });
  secondSubscription = channel.Observe([&] { ++second; });
  channel.Raise();
  channel.Raise();
  EXPECT_EQ(second, 0);
  EXPECT_EQ(channel.HandlerCount(), 1u);
}

TEST(EventChannelTest, UnregisterMatchesTheSameTargetAndMethodOnly) {
  EventChannel<int> channel;
  std::vector<std::string> journal;
  Recipient first(&journal, "first");
  Recipient second(&journal, "second");
  channel.Register(&first, &Recipient::HandleOnNumber);
  channel.Register(&first, &Recipient::HandleOnOther);
  channel.Register(&second, &Recipient::HandleOnNumber);

  channel.Unregister(&second, &Recipient::HandleOnOther);  // never registered: no effect
  channel.Unregister(&first, &Recipient::HandleOnNumber);
  channel.Raise(7);
  EXPECT_THAT(journal, ElementsAre("first/other:7", "second:7"));
}

TEST(EventChannelTest, DisposingASubscriptionTwiceOrAfterAMoveIsHarmless) {
  EventChannel<int> channel;
  int calls = 0;
  Subscription original = channel.Observe([&](int) { ++calls; });
  Subscription moved = std::move(original);
  original.Dispose();
  channel.Raise(1);
  moved.Dispose();
  moved.Dispose();
  channel.Raise(2);
  EXPECT_EQ(calls, 1);
  Subscription copy(moved);
  EXPECT_FALSE(copy.IsActive());
}

TEST(VariableTest, AnEqualWriteNotifiesNobody) {
  Variable<std::string> state("Init");
  int changes = 0;
  Subscription s = state.Observe([&](const std::string&) { ++changes; });
  Subscription h =
      state.ObserveWithHistory([&](const std::string&, const std::string&) { ++changes; });
  state.SetValue("Init");
  EXPECT_EQ(changes, 0);
}

TEST(VariableTest, TheChangeChannelRunsBeforeHistoryObserversWhichGetNewAndPrevious) {
  Variable<int> score(3);
  std::vector<std::string> journal;
  Subscription h = score.ObserveWithHistory([&](int now, int before) {
    journal.push_back("history " + std::to_string(now) + "<-" + std::to_string(before));
  });
  Subscription c = score.ChangeChannel().Observe(
      [&](int now) { journal.push_back("changed " + std::to_string(now)); });
  score.SetValue(4);
  EXPECT_THAT(journal, ElementsAre("changed 4", "history 4<-3"));
}

TEST(VariableTest, ObservingDoesNotReplayTheCurrentValue) {
  Variable<int> level(5);
  std::vector<int> seen;
  Subscription s = level.Observe([&](int v) { seen.push_back(v); });
  EXPECT_TRUE(seen.empty());
  level.SetValue(6);
  EXPECT_THAT(seen, ElementsAre(6));
}

TEST(VariableTest, AWriteInsideAnObserverNotifiesTheRestInsideTheOuterWrite) {
  // A counter reset to 0 by one observer while another listens: the nested write completes
  // before the second observer of the first write runs, and that observer reads the newest value.
  Variable<int> counter(0);
  std::vector<std::string> journal;
  Subscription resetter = counter.Observe([&](int v) {
    journal.push_back("resetter sees " + std::to_string(v));
    if (v == 3) counter.SetValue(0);
  });
  Subscription display = counter.Observe([&](int v) {
    journal.push_back("display sees " + std::to_string(v) + " reads " +
                      std::to_string(counter.Value()));
  });
  counter.SetValue(3);
  EXPECT_THAT(journal, ElementsAre("resetter sees 3", "resetter sees 0", "display sees 0 reads 0",
                                   "display sees 3 reads 0"));
}

TEST(ValueListTest, ReadsByIndexAndReportsAnIndexOutsideTheRange) {
  ValueList<int> list;
  list.Add(4);
  list.Add(9);
  list.Add(4);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_TRUE(list.Remove(4));
  EXPECT_EQ(list.Get(0), 9);
  EXPECT_EQ(list.Get(1), 4);
  EXPECT_TRUE(list.Contains(4));
  EXPECT_FALSE(list.Remove(5));
  EXPECT_THROW(list.Get(2), std::out_of_range);
  EXPECT_THROW(list.Get(-1), std::out_of_range);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_THROW(list.Get(0), std::out_of_range);
}

TEST(AssetRegistryTest, FindsAssetsByNameAndKind) {
  AssetRegistry registry;
  auto& state = registry.Create<Variable<std::string>>("gameState", "Init");
  EXPECT_EQ(state.Name(), "gameState");
  EXPECT_EQ(registry.Find<Variable<std::string>>("gameState"), &state);
  EXPECT_EQ(registry.Find<Variable<int>>("gameState"), nullptr) << "wrong kind";
  EXPECT_EQ(registry.Find<Variable<std::string>>("missing"), nullptr);
  EXPECT_THROW(registry.Create<Variable<int>>("gameState"), std::logic_error);
  EXPECT_THROW(registry.Get<EventChannel<void>>("gameState"), std::logic_error);
}

}  // namespace
}  // namespace hoopcraft::platform
