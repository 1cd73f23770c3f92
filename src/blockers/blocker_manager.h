#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "blockers/block_manager_settings.h"
#include "platform/scene/component.h"
#include "platform/shared/subscription.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace Abstracts {
class IBlocker;
}
class HoopBlocker;
class HumanBlocker;

// Decides when the obstacles act. It runs each of its rule sets on its own: it counts the
// throws, baskets and misses since the rule set's last obstacle action (one per change of the
// matching counter; a counter set to 0 sets the count to 0), and once the count reaches what the
// current rule asks for, it picks a blocker of the rule's kind at random, gives it the rule's
// block count and wait, starts it and waits for it to report the action complete. Then the
// rule set moves on to its next rule, stays on a rule that loops, starts again at its first
// rule (`loopAll`), or is finished. Within one counter change the rule sets are handled in list
// order, each completely.
//
// - A blocker that is already acting (for another rule set or on its own) is not given a
//   second action: the rule set keeps its met count and acts when that blocker is free.
// - A rule set is marked acting before its blocker starts, so a blocker that reports
//   completion at once leaves it counting again.
// - Activation starts every rule set afresh; an action begun before then no longer counts for
//   it when it completes.
// - A rule set without rules never acts.
//
// With `debug` set it logs each condition check, each action started and each completion.
class BlockerManager : public platform::ComponentOf<BlockerManager> {
 public:
  bool debug = true;
  platform::Variable<int32_t>* allShootCount = nullptr;
  platform::Variable<int32_t>* scoredShootCount = nullptr;
  platform::Variable<int32_t>* missedShootCount = nullptr;
  std::vector<HumanBlocker*> humanBlockers;
  std::vector<HoopBlocker*> hoopBlockers;
  std::vector<BlockRules::BlockManagerSettings*> blockManagerSettings;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

  void HandleOnAllShootCountChanged(int32_t value);
  void HandleOnScoredShootCountChanged(int32_t value);
  void HandleOnMissedShootCountChanged(int32_t value);

  bool DoesConditionMatched(size_t settingsIndex);
  Abstracts::IBlocker* FindCurrentBlocker(size_t settingsIndex);
  void ExecuteBlockingAnimation(size_t settingsIndex);
  void HandleOnCurrentSettingsActionComplete(size_t settingsIndex);

  // The state of rule set i, for tests and the console.
  struct RuleSetState {
    int32_t currentSettingsIndex = 0;
    bool isCurrentSettingsActive = false;
    bool allSettingsComplete = false;
    int32_t currentHumanBlockerIndex = 0;
    int32_t currentHoopBlockerIndex = 0;
    int32_t allShootCountAfterLastBlocking = 0;
    int32_t scoredShootCountAfterLastBlocking = 0;
    int32_t missedShootCountAfterLastBlocking = 0;
    // Not in a rule set's own bookkeeping: the chosen blocker was busy and is waited for.
    bool isWaitingForBlocker = false;
  };
  const RuleSetState& State(size_t settingsIndex) const { return _ruleSets.at(settingsIndex); }

 private:
  enum class Counter { All, Scored, Missed };

  void HandleCounterChanged(Counter counter, int32_t value);
  static Counter CounterOf(BlockRules::ShootType type);
  static int32_t& CountOf(RuleSetState& state, Counter counter);
  BlockRules::BlockSettings* GetCurrentSettings(size_t settingsIndex) const;
  size_t GetCurrentBlockManagerSettingsSettingsLength(size_t settingsIndex) const;
  void WaitForBlocker(size_t settingsIndex, Abstracts::IBlocker& blocker);

  std::vector<RuleSetState> _ruleSets;
  // One running action's completion handler per rule set.
  std::vector<platform::Subscription> _actionCompleteSubscribers;
  std::vector<platform::Subscription> _blockerFreeSubscribers;
  platform::Subscription _allShootCountSubscriber;
  platform::Subscription _scoredShootCountSubscriber;
  platform::Subscription _missedShootCountSubscriber;
};

}  // namespace hoopcraft
