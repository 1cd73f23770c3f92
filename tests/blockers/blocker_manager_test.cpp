/*
 * Plays throws, baskets and misses into a BlockerManager and checks which rule starts a blocker,
 * when it does so and what each set's state holds afterwards. A test builds its rule sets, passes
 * them with the fixture's blockers to a new manager, then raises the shared counters and lets
 * engine time run. What happened is read from the blocker, from the manager's state for a set, and
 * from its diagnostic log lines, which also serve to count the actions begun. Blockers have to
 * exist before the manager that is given them, and the log keeps growing through a test, so later
 * checks compare against an earlier count.
 */
#include "blockers/blocker_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "blockers/blocker_fixture.h"

namespace hoopcraft::testing {
namespace {

using BlockRules::BlockerType;
using BlockRules::BlockManagerSettings;
using BlockRules::BlockSettings;
using BlockRules::Count;
using BlockRules::CountType;
using BlockRules::ShootType;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The type stays at its default, under which a read gives back `value` itself.
Count Fixed(int32_t value) {
  Count count;
  count.value = value;
  return count;
}

// Both ends can be drawn: Range(2, 6) may require 2 baskets, or 6.
Count Range(int32_t min, int32_t max) {
  Count count;
  count.type = CountType::Random;
  count.min = min;
  count.max = max;
  return count;
}

// By default one jump of a defender, after which the set leaves the rule. Rule(ShootType::Success,
// Fixed(3), Fixed(2)) acts on the third basket with two jumps.
BlockSettings Rule(ShootType type, Count required, Count blocks = Fixed(1), bool loop = false,
                   BlockerType blocker = BlockerType::Human) {
  BlockSettings rule;
  rule.shootType = type;
  rule.requiredShootCount = required;
  rule.blocker = blocker;
  rule.blockCount = blocks;
  // With the defenders' 1 s clips, an action of n jumps lasts n seconds.
  rule.waitForNextBlock = 0;
  rule.loop = loop;
  return rule;
}

// A manager counting three counters of its own, with defenders whose jumps last 1 s.
class BlockerManagerTest : public BlockerFixture {
 protected:
  // The manager and the tests hold plain pointers and references to a set, so each lives on the
  // heap and stays in place when the vector grows with the next one.
  BlockManagerSettings& Set(std::vector<BlockSettings> rules, bool loopAll = false) {
    return *_sets.emplace_back(std::make_unique<BlockManagerSettings>(loopAll, std::move(rules)));
  }

  // The counters, blockers and sets are filled in before the object awakens, so that its
  // activation finds them in place. A set's position in `sets` is the index that State() takes and
  // that the log prints as currentSettingsListIndex.
  BlockerManager& Manager(std::vector<BlockManagerSettings*> sets,
                          std::vector<HumanBlocker*> defenders,
                          std::vector<HoopBlocker*> hoops = {}) {
    platform::GameObject& object = engine.CreateObject("Obstacles");
    auto& manager = object.AddComponent<BlockerManager>();
    manager.allShootCount = &all;
    manager.scoredShootCount = &scored;
    manager.missedShootCount = &missed;
    manager.humanBlockers = std::move(defenders);
    manager.hoopBlockers = std::move(hoops);
    manager.blockManagerSettings = std::move(sets);
    engine.AwakenNewObjects();
    return manager;
  }

  // A throw and its result, counted as the game manager counts them.
  void Basket() {
    // The throw is counted before its result, as a ball leaves the hand before it scores. One
    // basket is therefore two counter changes, and an Any rule reacts to the first of them.
    all.SetValue(all.Value() + 1);
    scored.SetValue(scored.Value() + 1);
  }
  void Miss() {
    all.SetValue(all.Value() + 1);
    missed.SetValue(missed.Value() + 1);
  }

  // Gives the whole log since the engine was made, from every manager in the test. A message with
  // a line break inside it is one entry.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const auto* event : engine.Events().OfKind("log")) {
      lines.push_back((*event->fields)["line"].get<std::string>());
    }
    return lines;
  }
  // The log lines that begin with `start`.
  std::vector<std::string> Lines(const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : LogLines()) {
      // Searching backwards from position 0 can match at the very beginning and nowhere else,
      // which makes this a test for a prefix.
      if (line.rfind(start, 0) == 0) found.push_back(line);
    }
    return found;
  }
  // Relies on the manager's diagnostic lines, so it counts nothing while a manager's `debug` is
  // off. The number covers the whole test, not the latest manager.
  size_t Starts() { return Lines("Blocker Started").size(); }

 private:
  std::vector<std::unique_ptr<BlockManagerSettings>> _sets;
};

TEST_F(BlockerManagerTest, ASuccessRuleOfThreeActsOnTheThirdBasketOnly) {
  HumanBlocker& defender = Defender();
  Manager({&Set({Rule(ShootType::Success, Fixed(3), Fixed(2))})}, {&defender});
  Miss();
  Miss();
  Basket();
  Basket();
  all.SetValue(all.Value() + 3);  // throws in flight
  EXPECT_FALSE(defender.IsBlocking()) << "two baskets; misses and throws do not count";
  Basket();
  EXPECT_TRUE(defender.IsBlocking());
  // Both values come from the rule: its two blocks, and the wait of 0 that Rule() sets.
  EXPECT_EQ(defender.blockCount, 2);
  EXPECT_EQ(defender.waitBeforeEachBlock, 0);
}

TEST_F(BlockerManagerTest, AnAnyRuleCountsEachThrowAsTheBallLeaves) {
  HumanBlocker& defender = Defender();
  Manager({&Set({Rule(ShootType::Any, Fixed(2))})}, {&defender});
  // The throw counter moves alone, with neither a basket nor a miss, so nothing else can have
  // started the action.
  all.SetValue(1);
  EXPECT_FALSE(defender.IsBlocking());
  all.SetValue(2);  // the second throw, its result still open
  EXPECT_TRUE(defender.IsBlocking());
}

TEST_F(BlockerManagerTest, NoSecondActionWhileOneRunsAndItsShotsDoNotCarryOver) {
  HumanBlocker& defender = Defender();
  BlockerManager& manager =
      Manager({&Set({Rule(ShootType::Success, Fixed(2), Fixed(2), true)})}, {&defender});
  // The rule loops, so it is still the current one after its action and the same two baskets can
  // be asked for again.
  Basket();
  Basket();
  EXPECT_EQ(Starts(), 1u);
  Basket();
  Basket();
  Basket();
  EXPECT_EQ(Starts(), 1u) << "matching baskets during the action start nothing";
  // Two jumps of 1 s each, so the action ends here.
  Seconds(2);
  EXPECT_FALSE(defender.IsBlocking());
  // Three baskets fell during the action, more than the two required. Had they been kept, the next
  // basket or the completion itself would start another action.
  EXPECT_EQ(manager.State(0).scoredShootCountAfterLastBlocking, 0);
  Basket();
  EXPECT_EQ(Starts(), 1u);
  Basket();
  EXPECT_EQ(Starts(), 2u) << "two new baskets after the completion";
}

TEST_F(BlockerManagerTest, RuleSetsCountAndActOnTheirOwnLowerIndexFirst) {
  HumanBlocker& defender = Defender();
  BlockerManager& manager = Manager({&Set({Rule(ShootType::Success, Fixed(1))}),
                                     &Set({Rule(ShootType::Fail, Fixed(2), Fixed(1), true)})},
                                    {&defender});
  // Both sets count this miss: one of the two that the second set needs, and one that the first
  // set has no use for. The basket that follows meets the first set's rule.
  Miss();
  Basket();
  EXPECT_THAT(Lines("Blocker Started"), ElementsAre(HasSubstr("currentSettingsListIndex: 0\n")));
  Seconds(1);
  // The first set's counts were cleared when its action ended, so this miss is its first again,
  // while for the second set it is the second.
  Miss();
  ASSERT_EQ(Starts(), 2u) << "the second set's two misses, its count untouched by the first's";
  EXPECT_THAT(Lines("Blocker Started")[1], HasSubstr("currentSettingsListIndex: 1\n"));
  EXPECT_EQ(manager.State(0).missedShootCountAfterLastBlocking, 1)
      << "the first set counts the misses since its own action";
  // The basket from before is still counted: starting an action does not clear a set's counts, its
  // completion does.
  EXPECT_EQ(manager.State(1).scoredShootCountAfterLastBlocking, 1);
  Seconds(1);
  // Switched off so that the next basket is answered by the second manager alone.
  manager.Owner().SetActive(false);

  // Both met by the same basket: the lower index is handled first, completely.
  BlockerManager& two = Manager(
      {&Set({Rule(ShootType::Success, Fixed(1))}), &Set({Rule(ShootType::Success, Fixed(1))})},
      {&defender});
  const size_t before = LogLines().size();
  Basket();
  // Kept in a variable because LogLines() builds a new vector on each call, and both iterators
  // below have to come from the same one.
  const std::vector<std::string> every = LogLines();
  const std::vector<std::string> lines(every.begin() + static_cast<long>(before), every.end());
  ASSERT_GE(lines.size(), 3u);
  // The order is the point: the first set's check and its start both come before the second set's
  // check. Checking all sets first and starting afterwards would swap the last two lines.
  EXPECT_THAT(lines[0], HasSubstr("ShootType: Success, currentSettingsListIndex: 0\n"));
  EXPECT_THAT(lines[1], HasSubstr("Blocker Started, currentSettingsListIndex: 0\n"));
  EXPECT_THAT(lines[2], HasSubstr("ShootType: Success, currentSettingsListIndex: 1\n"));
  EXPECT_TRUE(two.State(1).isWaitingForBlocker) << "its only defender is busy";
}

TEST_F(BlockerManagerTest, ACounterSetToZeroSetsEveryRuleSetsCountToZero) {
  HumanBlocker& defender = Defender();
  BlockerManager& manager =
      Manager({&Set({Rule(ShootType::Success, Fixed(3))}), &Set({Rule(ShootType::Fail, Fixed(3))})},
              {&defender});
  Basket();
  Basket();
  Miss();
  // A value of 0 is taken as a reset, not as a change to count, and it touches the baskets of both
  // sets but not their misses.
  scored.SetValue(0);  // the level's counters are reset
  EXPECT_EQ(manager.State(0).scoredShootCountAfterLastBlocking, 0);
  EXPECT_EQ(manager.State(1).scoredShootCountAfterLastBlocking, 0);
  EXPECT_EQ(manager.State(1).missedShootCountAfterLastBlocking, 1) << "another counter";
  // Had the two earlier baskets been kept, this one would be the third and start the action.
  Basket();
  Basket();
  EXPECT_FALSE(defender.IsBlocking()) << "three baskets again";
  Basket();
  EXPECT_TRUE(defender.IsBlocking());
}

TEST_F(BlockerManagerTest, AfterItsLastRuleASetRestartsWithLoopAllOrFinishesAndALoopRuleStays) {
  // Each case plays four rounds of one basket and one jump, starting at rule 0. With loopAll the
  // index goes 0, 1, 0, 1, 0. Without it the set finishes after its second action, where the index
  // stays at 1 and the last two baskets start nothing, hence two starts rather than four.
  const struct {
    std::string name;
    bool loopAll;
    bool firstLoops;
    std::vector<int32_t> ruleIndexAfterEachAction;
    bool finished;
  } cases[] = {
      {"two rules, then finished", false, false, {1, 1, 1, 1}, true},
      {"loopAll: round again", true, false, {1, 0, 1, 0}, false},
      {"a looping first rule is never left", false, true, {0, 0, 0, 0}, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    HumanBlocker& defender = Defender();
    BlockerManager& manager =
        Manager({&Set({Rule(ShootType::Success, Fixed(1), Fixed(1), each.firstLoops),
                       Rule(ShootType::Success, Fixed(1))},
                      each.loopAll)},
                {&defender});
    // The log still holds the starts of the cases before, so the check below uses the difference.
    const size_t startsBefore = Starts();
    for (const int32_t expected : each.ruleIndexAfterEachAction) {
      Basket();
      Seconds(1);
      EXPECT_EQ(manager.State(0).currentSettingsIndex, expected);
    }
    EXPECT_EQ(manager.State(0).allSettingsComplete, each.finished);
    EXPECT_EQ(Starts() - startsBefore, each.finished ? 2u : 4u);
    manager.Owner().SetActive(false);
    manager.Owner().SetActive(true);
    EXPECT_FALSE(manager.State(0).allSettingsComplete) << "activation starts the set again";
    // A manager left active would answer the next case's baskets too, since all of them watch the
    // same counters.
    manager.Owner().SetActive(false);
  }
}

TEST_F(BlockerManagerTest, ARandomRequirementIsDrawnOnceAndTheStartLineGivesTheBlockCount) {
  HumanBlocker& defender = Defender();
  BlockManagerSettings& set = Set({Rule(ShootType::Success, Range(2, 6), Range(1, 9))});
  Manager({&set}, {&defender});
  Basket();
  // CachedInt() reads without drawing. The first basket made the manager draw, and a result of at
  // least 2 also shows that the cache was not empty, as that would read -1.
  const int32_t required = set.settings[0].requiredShootCount.CachedInt();
  ASSERT_GE(required, 2);
  // One basket has fallen already, so the loop adds the rest. With 4 required it throws the
  // second, third and fourth, and checks before each that he is still waiting.
  for (int i = 1; i < required; ++i) {
    EXPECT_FALSE(defender.IsBlocking());
    EXPECT_EQ(set.settings[0].requiredShootCount.CachedInt(), required) << "drawn once";
    Basket();
  }
  ASSERT_TRUE(defender.IsBlocking()) << "after " << required << " baskets";
  // The logged count and the defender's have to come from the same draw; two separate draws from 1
  // to 9 would mostly differ.
  EXPECT_THAT(Lines("Blocker Started"),
              ElementsAre("Blocker Started, currentSettingsListIndex: 0\nSetting Index: 0, "
                          "Block Count: " +
                          std::to_string(defender.blockCount)));
  // Each jump takes 1 s, so the drawn number of blocks is also the length of the action in
  // seconds.
  Seconds(defender.blockCount);
  EXPECT_FALSE(defender.IsBlocking());
  EXPECT_EQ(set.settings[0].requiredShootCount.CachedInt(), -1) << "cleared at completion";
  EXPECT_EQ(set.settings[0].blockCount.CachedInt(), -1);
}

TEST_F(BlockerManagerTest, TheDiagnosticLinesReadExactlyAndOnlyWithDebug) {
  HumanBlocker& defender = Defender();
  BlockerManager& manager =
      Manager({&Set({Rule(ShootType::Fail, Fixed(2), Fixed(3)), Rule(ShootType::Any, Fixed(1))})},
              {&defender});
  Miss();  // all rises first: the current rule counts misses, so only the miss is checked
  Miss();
  Seconds(3);
  // The brackets hold the required count and then the count reached: 2 == 1 after the first miss,
  // 2 == 2 after the second, which is followed by the start. The comparison runs across all lines,
  // so an extra check logged for a throw would fail it.
  EXPECT_THAT(LogLines(),
              ElementsAre("ShootType: Fail, currentSettingsListIndex: 0\nRequiredShootCount (2 "
                          "== 1) Shoot Count",
                          "ShootType: Fail, currentSettingsListIndex: 0\nRequiredShootCount (2 "
                          "== 2) Shoot Count",
                          "Blocker Started, currentSettingsListIndex: 0\nSetting Index: 0, Block "
                          "Count: 3",
                          "Blocker Complete, currentSettingsListIndex: 0\nSetting Index: 0"));
  // The Any rule is current by now, so the next throw would add lines if `debug` were still on.
  manager.debug = false;
  Miss();
  EXPECT_EQ(LogLines().size(), 4u);
}

// ---- Choices of our own --------------------------------------------------------------------

TEST_F(BlockerManagerTest, ABusyBlockerIsWaitedForAndActsForTheSecondSetWhenFree) {
  HumanBlocker& defender = Defender();
  BlockerManager& manager = Manager({&Set({Rule(ShootType::Success, Fixed(1), Fixed(2))}),
                                     &Set({Rule(ShootType::Success, Fixed(2), Fixed(1))})},
                                    {&defender});
  Basket();  // the first set: two jumps, 2 s
  Basket();  // the second set's count is met, but its defender is busy
  EXPECT_FALSE(manager.State(1).isCurrentSettingsActive);
  EXPECT_TRUE(manager.State(1).isWaitingForBlocker);
  EXPECT_EQ(defender.blockCount, 2) << "the running action keeps its settings";
  // 2 s are 120 frames at 60 a second, so this stops one frame before the first action ends.
  Frames(119);
  EXPECT_EQ(Starts(), 1u);
  Frames(1);
  EXPECT_EQ(Starts(), 2u) << "at once when the first action ends";
  EXPECT_TRUE(manager.State(1).isCurrentSettingsActive);
  EXPECT_EQ(defender.blockCount, 1);
  Seconds(1);
  EXPECT_FALSE(defender.IsBlocking());
  // A finished set keeps its last index, so the index alone does not show that it is done.
  EXPECT_EQ(manager.State(1).currentSettingsIndex, 0);
  EXPECT_TRUE(manager.State(1).allSettingsComplete);
}

TEST_F(BlockerManagerTest, ABlockerThatEndsAtOnceLeavesItsSetCounting) {
  HumanBlocker& defender = Defender();
  // With no blocks, the completion arrives while the manager is still inside its call to start
  // him. A set marked active after that call would wait for an end that has already been reported.
  BlockerManager& manager =
      Manager({&Set({Rule(ShootType::Success, Fixed(1), Fixed(0), true)})}, {&defender});
  Basket();
  EXPECT_FALSE(manager.State(0).isCurrentSettingsActive) << "it reported the end at once";
  // He still counts as blocking until his timer's first tick ends the action once more.
  Basket();
  EXPECT_TRUE(manager.State(0).isWaitingForBlocker);
  // With a 1 s clip and no wait the tick comes after 1 s. It frees him, and the waiting set starts
  // its second action.
  Seconds(1);
  EXPECT_EQ(Starts(), 2u);
}

TEST_F(BlockerManagerTest, ADefenderSwitchedOffInAnActionEndsItForItsSet) {
  HumanBlocker& defender = Defender();
  BlockerManager& manager =
      Manager({&Set({Rule(ShootType::Success, Fixed(1), Fixed(5), true)})}, {&defender});
  Basket();
  ASSERT_TRUE(manager.State(0).isCurrentSettingsActive);
  // Five jumps would take 5 s. Switching him off reports the end at once, without which the set
  // would stay active and count no more baskets.
  defender.Owner().SetActive(false);
  EXPECT_FALSE(manager.State(0).isCurrentSettingsActive);
  defender.Owner().SetActive(true);
  Basket();
  EXPECT_TRUE(defender.IsBlocking());
}

TEST_F(BlockerManagerTest, AnActionBegunBeforeTheManagersActivationNoLongerMovesItsSets) {
  HumanBlocker& defender = Defender();
  BlockerManager& manager = Manager(
      {&Set({Rule(ShootType::Success, Fixed(1), Fixed(2)), Rule(ShootType::Success, Fixed(1))})},
      {&defender});
  Basket();
  manager.Owner().SetActive(false);  // a level started again
  manager.Owner().SetActive(true);
  Seconds(2);
  EXPECT_FALSE(defender.IsBlocking());
  // A completion taken from the old action would have moved the set on to index 1.
  EXPECT_EQ(manager.State(0).currentSettingsIndex, 0) << "the old action did not count";
  Basket();
  EXPECT_TRUE(defender.IsBlocking()) << "the first rule acts again";
  // Two jumps belong to the first rule; the second one asks for a single jump.
  EXPECT_EQ(defender.blockCount, 2);
}

TEST_F(BlockerManagerTest, ASetWithoutRulesOrWithoutItsKindOfBlockerNeverActs) {
  HumanBlocker& defender = Defender();
  // The first set has no rule at index 0 to look up, and the second asks for a hoop although the
  // hoop list is empty. Both have to be passed over while baskets are counted.
  BlockerManager& manager = Manager(
      {&Set({}), &Set({Rule(ShootType::Success, Fixed(1), Fixed(1), false, BlockerType::Hoop)})},
      {&defender});
  Basket();
  Basket();
  EXPECT_FALSE(defender.IsBlocking());
  EXPECT_FALSE(manager.State(1).isCurrentSettingsActive);
}

TEST_F(BlockerManagerTest, AHoopRuleTurnsTheHoop) {
  HoopBlocker& hoop = Hoop(1);
  // The opening block lasts 2.1 s. A hoop still turning would count as busy, and the rule would
  // wait for it instead of starting.
  Seconds(3);  // its opening block
  Manager({&Set({Rule(ShootType::Fail, Fixed(1), Fixed(2), false, BlockerType::Hoop)})}, {},
          {&hoop});
  Miss();
  EXPECT_TRUE(hoop.IsBlocking());
  EXPECT_EQ(hoop.blockCount, 2);
}

}  // namespace
}  // namespace hoopcraft::testing
