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
}

// Owns progression. On load it applies the start-up settings, restores the saved zone and
// level, switches on that zone's and level's objects and enters "Init"; during play it keeps
// the shot counters; at each level end it updates the accuracy statistics and plays a haptic;
// it advances to the next level (wrapping across zones and back to the first) and restarts
// the current one on request. It talks to the rest of the game only through shared assets.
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
  void ApplyStartUpSettings();
  void RestoreProgress();
  void PlayLevelEndHaptic(const std::string& state);
  platform::PersistentStore& Store() const;
  int32_t LevelCount(size_t zoneIndex) const;
};

}  // namespace hoopcraft
