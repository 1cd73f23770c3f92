#include "core/game_manager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/constants/data_keys.h"
#include "core/constants/game_state.h"
#include "core/level_settings.h"
#include "core/percentage.h"
#include "core/saturating_counter.h"
#include "core/zone_settings.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_mixer.h"
#include "platform/haptics/haptics.h"
#include "platform/storage/persistent_store.h"
#include "platform/storage/save_batch.h"

namespace hoopcraft {

using Constants::DataKeys;
using Constants::GameState;
using Helpers::SaturatingCounter;

namespace {

// The 0-based index of a 1-based zone or level number; numbers of 0 or less are the first.
int32_t IndexOf(int32_t number) {
  return number > 0 ? number - 1 : 0;
}

int32_t SaturateToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t SaturatingIncrement(int32_t value) {
  return value < std::numeric_limits<int32_t>::max() ? value + 1 : value;
}

}  // namespace

// ---- Start-up and first frame --------------------------------------------------------------

void GameManager::OnLoad() {
  if (zones.empty()) throw std::logic_error("GameManager on '" + Owner().Path() + "' has no zones");
  for (size_t i = 0; i < zones.size(); ++i) {
    if (LevelCount(i) == 0) {
      throw std::logic_error("zone " + std::to_string(i + 1) + " of the GameManager has no levels");
    }
  }
  ApplyStartUpSettings();
  for (ZoneSettings* zone : zones) zonesList->Add(zone);
  RestoreProgress();

  // Made only here: once the manager has been inactive, these reactions are gone for good.
  UntilDeactivated(currentZoneLevel->Observe([this](int32_t) { LoadCurrentZoneAndLevel(); }));
  UntilDeactivated(onNextLevelButtonClicked->Observe([this] { HandleNextLevelButtonClicked(); }));
  UntilDeactivated(onRestartLevelButtonClicked->Observe([this] { LoadCurrentZoneAndLevel(); }));

  CalculateCurrentLevel();
  LoadCurrentZoneAndLevel();
  InitStatisticsVariables();
}

void GameManager::ApplyStartUpSettings() {
  platform::GameTime& time = GetEngine().Time();
  time.SetVSyncCount(0);
  time.SetTargetFrameRate(60);
  time.SetTimeScale(1.0f);
  const bool volumeOn = Store().LoadBool(DataKeys::AppVolumeEnabled, true);
  if (auto* mixer = GetEngine().Service<platform::AudioMixer>()) {
    mixer->SetMasterVolume(volumeOn ? 1.0f : 0.0f);
  }
  isVibrationEnabled->SetValue(Store().LoadBool(DataKeys::VibrationEnabled, true));
}

void GameManager::RestoreProgress() {
  const int32_t savedZone = Store().LoadInt(DataKeys::CurrentZone, 1);
  const int32_t savedLevel = Store().LoadInt(DataKeys::CurrentZoneLevel, 1);
  // A save made with other content (or an older game) may point past these courts. Play the
  // nearest level that exists, and leave the save alone until the player advances, so that
  // going back to the other content finds the progress intact.
  const int32_t zone = std::clamp(savedZone, 1, static_cast<int32_t>(zones.size()));
  const int32_t level = std::clamp(savedLevel, 1, LevelCount(static_cast<size_t>(zone - 1)));
  if (zone != savedZone || level != savedLevel) {
    GetEngine().Log().Warning(
        "saved progress zone {}, level {} lies outside the content; playing zone {}, level {} "
        "and keeping the save until the next level",
        savedZone, savedLevel, zone, level);
  }
  currentZone->SetValue(zone);
  currentZoneLevel->SetValue(level);
}

void GameManager::OnStart() {
  scoredShootCount->SetValue(0);
  missedShootCount->SetValue(0);
  allShootCount->SetValue(0);
  currentScore->SetValue(0);
  ResetLevelSpecificValues();
  onShoot->Register(this, &GameManager::HandleOnShoot);
  onScoredTheShot->Register(this, &GameManager::HandleOnScoredTheShot);
  onMissedTheShot->Register(this, &GameManager::HandleOnMissedTheShot);
  // The "Init" of start-up came before this and is not seen here.
  UntilDestroyed(
      gameState->Observe([this](const std::string& state) { HandleOnGameStateChanged(state); }));
  // The level's referee counts each basket before it decides the level, whichever of it and
  // this manager hears the ball first; its count starts again at a miss when the level must be
  // scored in a row, so every rise by one is a basket of this level.
  UntilDestroyed(scoredShootCountInOneLevel->ObserveWithHistory(
      [this](const int32_t& count, const int32_t& previous) {
        if (int64_t{count} == int64_t{previous} + 1)
          _basketsInLevel = SaturatingIncrement(_basketsInLevel);
      }));
}

void GameManager::OnDestroy() {
  onShoot->Unregister(this, &GameManager::HandleOnShoot);
  onScoredTheShot->Unregister(this, &GameManager::HandleOnScoredTheShot);
  onMissedTheShot->Unregister(this, &GameManager::HandleOnMissedTheShot);
  zonesList->Clear();
}

// ---- Progression ---------------------------------------------------------------------------

void GameManager::CalculateCurrentLevel() {
  const int32_t zone = currentZone->Value();
  if (zone <= 0) {
    currentLevel->SetValue(0);
    return;
  }
  // Only the zones before the current one count; the current zone's size does not matter.
  const size_t before = std::min(static_cast<size_t>(zone - 1), zones.size());
  int64_t levels = 0;
  for (size_t i = 0; i < before; ++i) levels += LevelCount(i);
  currentLevel->SetValue(SaturatingCounter::Sum(currentZoneLevel->Value(), levels));
}

void GameManager::LoadCurrentZoneAndLevel() {
  const int32_t zoneIndex = IndexOf(currentZone->Value());
  const int32_t levelIndex = IndexOf(currentZoneLevel->Value());
  for (size_t i = 0; i < zones.size(); ++i) {
    zones[i]->Owner().SetActive(static_cast<int32_t>(i) == zoneIndex);
    const std::vector<LevelSettings*>& levels = zones[i]->levels;
    for (size_t j = 0; j < levels.size(); ++j) {
      levels[j]->Owner().SetActive(static_cast<int32_t>(j) == levelIndex);
    }
  }
  gameState->SetValue(GameState::Init);
}

void GameManager::HandleNextLevelButtonClicked() {
  const auto [zone, level] = NextLevel();
  currentZone->SetValue(zone);
  // When the level changes, its observers run inside this write, this manager's own first: the
  // new level's objects and "Init" come while `currentLevel` still holds the old number.
  currentZoneLevel->SetValue(level);
  // The win was saved when the level was won; this covers an advance without a win.
  platform::SaveBatch progress;
  AddProgress(progress, {zone, level});
  Store().Save(progress);
  CalculateCurrentLevel();
  LoadCurrentZoneAndLevel();
}

GameManager::Progress GameManager::NextLevel() const {
  // The zone number is inside the content after start-up; the upper bound only guards against
  // a foreign write of `currentZone`.
  size_t zoneIndex = std::min(static_cast<size_t>(IndexOf(currentZone->Value())), zones.size() - 1);
  int32_t levelIndex = IndexOf(currentZoneLevel->Value()) + 1;
  if (levelIndex > LevelCount(zoneIndex) - 1) {
    levelIndex = 0;
    zoneIndex = zoneIndex + 1 > zones.size() - 1 ? 0 : zoneIndex + 1;
  }
  return {static_cast<int32_t>(zoneIndex) + 1, levelIndex + 1};
}

void GameManager::AddProgress(platform::SaveBatch& batch, Progress progress) {
  batch.SaveInt(DataKeys::CurrentZone, progress.zone)
      .SaveInt(DataKeys::CurrentZoneLevel, progress.level);
}

// ---- Counters and statistics ---------------------------------------------------------------

void GameManager::ResetLevelSpecificValues() {
  scoredShootCountInOneLevel->SetValue(0);
  missedShootCountInOneLevel->SetValue(0);
  allShootCountInOneLevel->SetValue(0);
  _basketsInLevel = 0;
}

void GameManager::HandleOnShoot(platform::GameObject* /*ball*/) {
  SaturatingCounter::Add(*allShootCount);
  SaturatingCounter::Add(*allShootCountInOneLevel);
}

void GameManager::HandleOnScoredTheShot(platform::GameObject* /*ball*/) {
  SaturatingCounter::Add(*scoredShootCount);
  SaturatingCounter::Add(*currentScore);
}

void GameManager::HandleOnMissedTheShot(platform::GameObject* /*ball*/) {
  SaturatingCounter::Add(*missedShootCount);
}

void GameManager::HandleOnGameStateChanged(const std::string& state) {
  if (state == GameState::Init) ResetLevelSpecificValues();
  const bool levelEnd = state == GameState::GameOver || state == GameState::GameComplete;
  // Coming back to a level's end from the options or the pause is not another end; any other
  // state leaves the end behind.
  if (!levelEnd) {
    if (state != GameState::Paused) _levelEnded = false;
    return;
  }
  if (_levelEnded) return;
  _levelEnded = true;
  CalculateGameStatistics();
  PlayLevelEndHaptic(state);
}

void GameManager::PlayLevelEndHaptic(const std::string& state) {
  if (!isVibrationEnabled->Value()) return;
  auto* haptics = GetEngine().Service<platform::Haptics>();
  if (haptics == nullptr) return;
  haptics->Play(state == GameState::GameOver ? platform::HapticPattern::Failure
                                             : platform::HapticPattern::Success);
}

void GameManager::CalculateGameStatistics() {
  const int64_t allTimeShots = Store().LoadInt(DataKeys::AllTimeArcadeShootCount, 0);
  const int64_t levelShots = allShootCountInOneLevel->Value();
  const int64_t allTimeBaskets = Store().LoadInt(DataKeys::AllTimeArcadeSuccessShootCount, 0);
  // Every basket of the level, also those before a miss broke a streak.
  const int64_t levelBaskets = _basketsInLevel;
  const int32_t current = Percentage(levelBaskets, levelShots);
  const int32_t allTime = Percentage(allTimeBaskets + levelBaskets, allTimeShots + levelShots);
  currentGameShootPercentage->SetValue(current);
  allTimeArcadeShootPercentage->SetValue(allTime);
  // The level's end is one save: its statistics and, for a win, the level to play next (the
  // session itself advances only on NEXT LEVEL, so that the panel names the level just won), so
  // that a game closed on the panel starts at the next level.
  platform::SaveBatch levelEnd;
  levelEnd.SaveInt(DataKeys::AllTimeArcadeShootCount, SaturateToInt32(allTimeShots + levelShots))
      .SaveInt(DataKeys::AllTimeArcadeSuccessShootCount,
               SaturateToInt32(allTimeBaskets + levelBaskets));
  if (gameState->Value() == GameState::GameComplete) AddProgress(levelEnd, NextLevel());
  Store().Save(levelEnd);
}

void GameManager::InitStatisticsVariables() {
  const int32_t allTimeShots = Store().LoadInt(DataKeys::AllTimeArcadeShootCount, 0);
  const int32_t allTimeBaskets = Store().LoadInt(DataKeys::AllTimeArcadeSuccessShootCount, 0);
  allTimeArcadeShootPercentage->SetValue(
      allTimeShots < 1 ? 0 : Percentage(allTimeBaskets, allTimeShots));
}

// ---- Helpers -------------------------------------------------------------------------------

platform::PersistentStore& GameManager::Store() const {
  auto* store = GetEngine().Service<platform::PersistentStore>();
  if (store == nullptr) throw std::logic_error("GameManager needs the persistent store service");
  return *store;
}

int32_t GameManager::LevelCount(size_t zoneIndex) const {
  return static_cast<int32_t>(zones[zoneIndex]->levels.size());
}

}  // namespace hoopcraft
