/*
 * Turns game-state changes into log lines. Activation reports a level that is already waiting,
 * then observes later changes; the handler filters out shutdown and returns from a pause, and
 * picks the wording by state. The level's name and its totals are read from the shared variables
 * at that moment, so nothing is counted here.
 */
#include "core/level_log.h"

#include <fmt/format.h>

#include "core/constants/game_state.h"
#include "core/zone_settings.h"
#include "platform/app/engine.h"

namespace hoopcraft {

using Constants::GameState;

namespace {

std::string Count(int32_t count, const char* one, const char* many) {
  // Only exactly 1 takes the singular, so zero reads "0 misses".
  return fmt::format("{} {}", count, count == 1 ? one : many);
}

}  // namespace

void LevelLog::OnActivate() {
  // The level loaded with the scene came before this component could hear it.
  if (gameState->Value() == GameState::Init) HandleGameStateChanged(GameState::Init, {});
  // The previous state is needed as well, because only it tells a fresh start from a resume.
  UntilDeactivated(
      gameState->ObserveWithHistory([this](const std::string& state, const std::string& previous) {
        HandleGameStateChanged(state, previous);
      }));
}

void LevelLog::HandleGameStateChanged(const std::string& state, const std::string& previous) {
  // Back from a pause or the options is the same level going on.
  if (_closing || previous == GameState::Paused) return;
  platform::Logger& log = GetEngine().Log();
  if (state == GameState::Init) {
    log.Info("{} ready", Level());
  } else if (state == GameState::GameStarted) {
    log.Info("{} started", Level());
  } else if (state == GameState::GameComplete) {
    log.Info("{} won: {}", Level(), Counts());
  } else if (state == GameState::GameOver) {
    log.Info("{} lost: {}", Level(), Counts());
  }
}

std::string LevelLog::Level() const {
  const int32_t zone = currentZone->Value();
  const int32_t level = currentZoneLevel->Value();
  int32_t overall = level;
  std::string court = fmt::format("court {}", zone);
  for (int32_t i = 0; i < zonesList->Count(); ++i) {
    const ZoneSettings* each = zonesList->Get(i);
    // Zones count from 1 and the list from 0, so this adds the levels of the zones before the
    // current one. With 10 and 8 levels in the first two zones, level 2 of zone 3 is 10 + 8 + 2 =
    // 20 overall.
    if (i + 1 < zone) overall += static_cast<int32_t>(each->levels.size());
    // A zone without a name, or a number outside the list, keeps the fallback "court 3" form.
    if (i + 1 == zone && !each->name.empty()) court = each->name;
  }
  return fmt::format("level {} ({}, level {})", overall, court, level);
}

std::string LevelLog::Counts() const {
  return fmt::format("{}, {}, {}",
                     Count(scoredShootCountInCurrentLevel->Value(), "basket", "baskets"),
                     Count(missedShootCountInCurrentLevel->Value(), "miss", "misses"),
                     Count(allShootCountInOneLevel->Value(), "throw", "throws"));
}

}  // namespace hoopcraft
