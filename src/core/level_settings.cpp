/*
 * Applies one level's win and loss rules to the shot events. "Init" clears both counters, a basket
 * or a miss then raises its own, and reaching a limit writes the final state. The subscriptions
 * last until deactivation, so a level that is switched off neither counts nor ends anything.
 */
#include "core/level_settings.h"

#include "core/constants/game_state.h"
#include "core/saturating_counter.h"

namespace hoopcraft {

using Constants::GameState;

void LevelSettings::OnActivate() {
  // Observing delivers only later changes: a level switched on during "Init" resets its
  // counters here.
  HandleGameStateChanged(gameState->Value());
  UntilDeactivated(
      gameState->Observe([this](const std::string& state) { HandleGameStateChanged(state); }));
  UntilDeactivated(onScoredTheShot->Observe(
      [this](platform::GameObject* ball) { HandleOnScoredTheShot(ball); }));
  UntilDeactivated(onMissedTheShot->Observe(
      [this](platform::GameObject* ball) { HandleOnMissedTheShot(ball); }));
}

void LevelSettings::HandleGameStateChanged(const std::string& state) {
  // Other states leave the counters alone, so pausing and resuming during play keeps the score.
  if (state != GameState::Init) return;
  scoredShootCountInCurrentLevel->SetValue(0);
  missedShootCountInCurrentLevel->SetValue(0);
}

void LevelSettings::HandleOnScoredTheShot(platform::GameObject* /*ball*/) {
  const int32_t baskets =
      Helpers::SaturatingCounter::Sum(scoredShootCountInCurrentLevel->Value(), 1);
  // Stored before the state changes, so whoever reacts to "GameComplete" reads a total that
  // includes this basket.
  scoredShootCountInCurrentLevel->SetValue(baskets);
  if (baskets >= requiredBasketCount) {
    gameState->SetValue(GameState::GameComplete);
  }
}

void LevelSettings::HandleOnMissedTheShot(platform::GameObject* /*ball*/) {
  // With 3 baskets required in a row, two baskets and a miss go back to 0, and three more are
  // needed.
  if (shouldScoreInARow) scoredShootCountInCurrentLevel->SetValue(0);
  const int32_t misses =
      Helpers::SaturatingCounter::Sum(missedShootCountInCurrentLevel->Value(), 1);
  missedShootCountInCurrentLevel->SetValue(misses);
  // Checked after the miss is stored, so a level without a limit still reports its misses.
  if (maxFailedBasketCount <= 0) return;
  if (misses >= maxFailedBasketCount) {
    gameState->SetValue(GameState::GameOver);
  }
}

}  // namespace hoopcraft
