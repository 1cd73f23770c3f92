/*
 * Sets off obstacles when the shots since a rule set's last action reach what its current rule
 * requires. A change of a shared counter goes through HandleCounterChanged to
 * ExecuteBlockingAnimation, which checks the rule, draws a blocker and starts it. The blocker's
 * completion then moves the rule set to its next rule and zeroes its counts. Rule sets advance
 * independently, but may meet at the same blocker, in which case the later one waits for it to
 * become free.
 */
#include "blockers/blocker_manager.h"

#include "blockers/hoop_blocker.h"
#include "blockers/human_blocker.h"
#include "platform/app/engine.h"

namespace hoopcraft {

using BlockRules::BlockerType;
using BlockRules::BlockSettings;
using BlockRules::ShootType;

// ---- Life ----------------------------------------------------------------------------------

void BlockerManager::OnActivate() {
  // The states and both subscriber lists run parallel to blockManagerSettings and share its index.
  // They are sized before the counters are observed, because the handlers index into them.
  const size_t count = blockManagerSettings.size();
  _ruleSets.assign(count, RuleSetState{});
  // Handlers of actions begun before this activation would move the fresh rule sets on.
  _actionCompleteSubscribers.clear();
  _actionCompleteSubscribers.resize(count);
  _blockerFreeSubscribers.clear();
  _blockerFreeSubscribers.resize(count);
  _allShootCountSubscriber =
      allShootCount->Observe([this](int32_t value) { HandleOnAllShootCountChanged(value); });
  _scoredShootCountSubscriber =
      scoredShootCount->Observe([this](int32_t value) { HandleOnScoredShootCountChanged(value); });
  _missedShootCountSubscriber =
      missedShootCount->Observe([this](int32_t value) { HandleOnMissedShootCountChanged(value); });
}

void BlockerManager::OnDeactivate() {
  _allShootCountSubscriber.Dispose();
  _scoredShootCountSubscriber.Dispose();
  _missedShootCountSubscriber.Dispose();
  // A switched-off manager starts nothing; an action under way still reports to it.
  for (size_t i = 0; i < _blockerFreeSubscribers.size(); ++i) {
    _blockerFreeSubscribers[i].Dispose();
    // The flag has to go with its subscription: while it is set, WaitForBlocker returns early, and
    // nobody would be waiting.
    _ruleSets[i].isWaitingForBlocker = false;
  }
}

// OnDeactivate leaves the action handlers in place; they capture `this`, so they must go before
// the manager does.
void BlockerManager::OnDestroy() {
  _actionCompleteSubscribers.clear();
  _blockerFreeSubscribers.clear();
}

// ---- Counting ------------------------------------------------------------------------------

void BlockerManager::HandleOnAllShootCountChanged(int32_t value) {
  HandleCounterChanged(Counter::All, value);
}

void BlockerManager::HandleOnScoredShootCountChanged(int32_t value) {
  HandleCounterChanged(Counter::Scored, value);
}

void BlockerManager::HandleOnMissedShootCountChanged(int32_t value) {
  HandleCounterChanged(Counter::Missed, value);
}

void BlockerManager::HandleCounterChanged(Counter counter, int32_t value) {
  // By index: an action started here may, through its blocker, reach back into this manager.
  for (size_t i = 0; i < _ruleSets.size(); ++i) {
    int32_t& count = CountOf(_ruleSets[i], counter);
    // Only the sign of the value matters. Each positive notification adds one, even if the counter
    // jumped from 3 to 5, and zero or less starts the count again.
    count = value <= 0 ? 0 : count + 1;
    const BlockSettings* rule = GetCurrentSettings(i);
    // Only the counter that the current rule watches can set it off. A reset passes through here
    // as well, so a rule that requires 0 shots can act on it.
    if (rule != nullptr && CounterOf(rule->shootType) == counter) ExecuteBlockingAnimation(i);
  }
}

BlockerManager::Counter BlockerManager::CounterOf(ShootType type) {
  switch (type) {
    case ShootType::Any:
      return Counter::All;
    case ShootType::Success:
      return Counter::Scored;
    case ShootType::Fail:
      return Counter::Missed;
  }
  return Counter::All;
}

// Returns a reference, so that HandleCounterChanged can write the count through it.
int32_t& BlockerManager::CountOf(RuleSetState& state, Counter counter) {
  switch (counter) {
    case Counter::All:
      return state.allShootCountAfterLastBlocking;
    case Counter::Scored:
      return state.scoredShootCountAfterLastBlocking;
    case Counter::Missed:
      return state.missedShootCountAfterLastBlocking;
  }
  return state.allShootCountAfterLastBlocking;
}

// Null when the rule set is empty. The pointer leads into the shared asset, so clearing a rule's
// caches is seen by everyone who uses that asset.
BlockSettings* BlockerManager::GetCurrentSettings(size_t settingsIndex) const {
  const auto index = static_cast<size_t>(_ruleSets[settingsIndex].currentSettingsIndex);
  std::vector<BlockSettings>& rules = blockManagerSettings[settingsIndex]->settings;
  return index < rules.size() ? &rules[index] : nullptr;
}

size_t BlockerManager::GetCurrentBlockManagerSettingsSettingsLength(size_t settingsIndex) const {
  return blockManagerSettings[settingsIndex]->settings.size();
}

// ---- Acting --------------------------------------------------------------------------------

bool BlockerManager::DoesConditionMatched(size_t settingsIndex) {
  RuleSetState& state = _ruleSets[settingsIndex];
  BlockSettings* rule = GetCurrentSettings(settingsIndex);
  if (rule == nullptr) return false;
  // The requirement is read from the cache, as a random one drawn anew at each check would shift
  // from shot to shot; it holds until ClearCaches.
  const int32_t required = rule->requiredShootCount.GetIntValue(true, GetEngine().Rng());
  const int32_t counted = CountOf(state, CounterOf(rule->shootType));
  if (debug) {
    GetEngine().Log().Info(
        "ShootType: {}, currentSettingsListIndex: {}\nRequiredShootCount ({} == {}) Shoot Count",
        BlockRules::ShootTypeName(rule->shootType), settingsIndex, required, counted);
  }
  if (state.allSettingsComplete) return false;
  // Counting goes on while a blocker is busy, so the count can pass the requirement: 4 shots
  // against 3 required still match. An action under way blocks a second one from the same rule
  // set.
  return counted >= required && !state.isCurrentSettingsActive;
}

Abstracts::IBlocker* BlockerManager::FindCurrentBlocker(size_t settingsIndex) {
  RuleSetState& state = _ruleSets[settingsIndex];
  platform::Random& random = GetEngine().Rng();
  // Needs a current rule; DoesConditionMatched has already ruled out null.
  switch (GetCurrentSettings(settingsIndex)->blocker) {
    case BlockerType::Hoop: {
      if (hoopBlockers.empty()) return nullptr;
      // Both ends are included, hence the -1: three hoops give 0 to 2. Each attempt draws again,
      // so a retry after waiting may pick another blocker.
      state.currentHoopBlockerIndex =
          random.RangeInclusive(0, static_cast<int>(hoopBlockers.size()) - 1);
      return hoopBlockers[static_cast<size_t>(state.currentHoopBlockerIndex)];
    }
    case BlockerType::Human: {
      if (humanBlockers.empty()) return nullptr;
      state.currentHumanBlockerIndex =
          random.RangeInclusive(0, static_cast<int>(humanBlockers.size()) - 1);
      return humanBlockers[static_cast<size_t>(state.currentHumanBlockerIndex)];
    }
  }
  return nullptr;
}

void BlockerManager::ExecuteBlockingAnimation(size_t settingsIndex) {
  if (!DoesConditionMatched(settingsIndex)) return;
  BlockSettings& rule = *GetCurrentSettings(settingsIndex);
  Abstracts::IBlocker* blocker = FindCurrentBlocker(settingsIndex);
  // Nothing is marked active and the counts stay, so the next change of the watched counter tries
  // again.
  if (blocker == nullptr) return;
  if (blocker->IsBlocking()) {
    WaitForBlocker(settingsIndex, *blocker);
    return;
  }
  const int32_t blocks = rule.blockCount.GetIntValue(true, GetEngine().Rng());
  blocker->SetActionSettings(blocks, rule.waitForNextBlock);
  // Observed before StartBlocking, so that an action completing at once is not missed.
  _actionCompleteSubscribers[settingsIndex] = blocker->ObserveActionComplete([this, settingsIndex] {
    HandleOnCurrentSettingsActionComplete(settingsIndex);
    _actionCompleteSubscribers[settingsIndex].Dispose();
  });
  RuleSetState& state = _ruleSets[settingsIndex];
  // Copied now because a completion during StartBlocking would already have moved the index on,
  // and the log line would name the wrong rule.
  const int32_t ruleIndex = state.currentSettingsIndex;
  // Set before the start, since completion clears it. Set afterwards, it could stay true for good
  // and stop the rule set.
  state.isCurrentSettingsActive = true;
  blocker->StartBlocking();
  if (debug) {
    GetEngine().Log().Info(
        "Blocker Started, currentSettingsListIndex: {}\nSetting Index: {}, "
        "Block Count: {}",
        settingsIndex, ruleIndex, blocks);
  }
}

void BlockerManager::WaitForBlocker(size_t settingsIndex, Abstracts::IBlocker& blocker) {
  RuleSetState& state = _ruleSets[settingsIndex];
  // One wait per rule set is enough; further shots only raise the counts.
  if (state.isWaitingForBlocker) return;
  state.isWaitingForBlocker = true;
  _blockerFreeSubscribers[settingsIndex] = blocker.ObserveActionComplete([this, settingsIndex] {
    _blockerFreeSubscribers[settingsIndex].Dispose();
    // Cleared before the retry, so that the retry can wait again if the blocker it draws is busy.
    _ruleSets[settingsIndex].isWaitingForBlocker = false;
    // Runs the full check again, as the counts may have been reset during the wait.
    ExecuteBlockingAnimation(settingsIndex);
  });
}

void BlockerManager::HandleOnCurrentSettingsActionComplete(size_t settingsIndex) {
  RuleSetState& state = _ruleSets[settingsIndex];
  state.isCurrentSettingsActive = false;
  BlockSettings* rule = GetCurrentSettings(settingsIndex);
  if (rule == nullptr) return;
  // Done for a looping rule too, so that its next round draws new random counts.
  rule->ClearCaches();
  if (debug) {
    GetEngine().Log().Info("Blocker Complete, currentSettingsListIndex: {}\nSetting Index: {}",
                           settingsIndex, state.currentSettingsIndex);
  }
  if (!rule->loop) {
    const auto ruleCount = GetCurrentBlockManagerSettingsSettingsLength(settingsIndex);
    // With three rules the index goes 0, 1, 2 and then back to 0 under loopAll. Otherwise it stays
    // at 2, still a valid rule, and only allSettingsComplete keeps that rule from acting again.
    if (static_cast<size_t>(state.currentSettingsIndex) + 1 != ruleCount) {
      ++state.currentSettingsIndex;
    } else if (blockManagerSettings[settingsIndex]->loopAll) {
      state.currentSettingsIndex = 0;
    } else {
      state.allSettingsComplete = true;
    }
  }
  // Zeroed at completion rather than at the start, so shots thrown during the action do not count
  // towards the next rule.
  state.allShootCountAfterLastBlocking = 0;
  state.scoredShootCountAfterLastBlocking = 0;
  state.missedShootCountAfterLastBlocking = 0;
}

}  // namespace hoopcraft
