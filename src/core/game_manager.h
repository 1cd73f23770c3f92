#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

class ZoneSettings;

namespace platform {
class PersistentStore;
class SaveBatch;
}  // namespace platform

// Owns progression. On load it applies the start-up settings, restores the saved zone and
// level, switches on that zone's and level's objects and enters "Init"; during play it keeps
// the shot counters; at each level end it updates the accuracy statistics and plays a haptic;
// it advances to the next level (wrapping across zones and back to the first) and restarts
// the current one on request. It talks to the rest of the game only through shared assets.
//
// Saves: each level end is one transaction (the all-time totals of every throw and basket and,
// for a win, the level to play next); the advance on NEXT LEVEL saves the zone and level
// together.
//
// Services used: platform::PersistentStore (required), platform::Haptics and
// platform::AudioMixer (skipped when the engine has none).
class GameManager : public platform::ComponentOf<GameManager> {
 public:
  // The zones in play order: zone n is zones[n - 1]. At least one, each with a level.
  std::vector<ZoneSettings*> zones;

  platform::Variable<int32_t>* currentZone = nullptr;
  platform::ValueList<ZoneSettings*>* zonesList = nullptr;
  platform::Variable<int32_t>* currentZoneLevel = nullptr;
  platform::Variable<int32_t>* currentLevel = nullptr;
  // The asset `missedShootCountInCurrentLevel`.
  platform::Variable<int32_t>* missedShootCountInOneLevel = nullptr;
  platform::Variable<std::string>* gameState = nullptr;
  platform::Variable<int32_t>* scoredShootCount = nullptr;
  // The asset `scoredShootCountInCurrentLevel`.
  platform::Variable<int32_t>* scoredShootCountInOneLevel = nullptr;
  platform::Variable<int32_t>* missedShootCount = nullptr;
  platform::Variable<int32_t>* allShootCount = nullptr;
  platform::Variable<int32_t>* allShootCountInOneLevel = nullptr;
  platform::Variable<int32_t>* currentScore = nullptr;
  platform::Variable<int32_t>* allTimeArcadeShootPercentage = nullptr;
  platform::Variable<int32_t>* currentGameShootPercentage = nullptr;
  platform::Variable<bool>* isVibrationEnabled = nullptr;
  platform::EventChannel<platform::GameObject*>* onShoot = nullptr;
  platform::EventChannel<platform::GameObject*>* onScoredTheShot = nullptr;
  platform::EventChannel<platform::GameObject*>* onMissedTheShot = nullptr;
  platform::EventChannel<void>* onNextLevelButtonClicked = nullptr;
  platform::EventChannel<void>* onRestartLevelButtonClicked = nullptr;

  void OnLoad() override;
  void OnStart() override;
  void OnDestroy() override;

  void CalculateCurrentLevel();
  void LoadCurrentZoneAndLevel();
  void InitStatisticsVariables();
  void HandleNextLevelButtonClicked();
  void ResetLevelSpecificValues();
  void CalculateGameStatistics();

  void HandleOnShoot(platform::GameObject* ball);
  void HandleOnScoredTheShot(platform::GameObject* ball);
  void HandleOnMissedTheShot(platform::GameObject* ball);
  void HandleOnGameStateChanged(const std::string& state);

 private:
  struct Progress {
    int32_t zone;
    int32_t level;
  };

  // Where the next-level advance leads from the current zone and level.
  Progress NextLevel() const;
  static void AddProgress(platform::SaveBatch& batch, Progress progress);
  void ApplyStartUpSettings();
  void RestoreProgress();
  void PlayLevelEndHaptic(const std::string& state);
  platform::PersistentStore& Store() const;
  int32_t LevelCount(size_t zoneIndex) const;

  // Every basket of the level in play (the level's own count starts again at a miss when the
  // level must be scored in a row).
  int32_t _basketsInLevel = 0;
  // The level in play has ended and its end is saved; until a state other than a pause.
  bool _levelEnded = false;
};

}  // namespace hoopcraft
