#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// The referee of one level: while its level object is active it counts the level's baskets and
// misses and ends the level with "GameComplete" or "GameOver". The counters live in the shared
// variables, so the displays read them without knowing this component.
class LevelSettings : public platform::ComponentOf<LevelSettings> {
 public:
  // Rules (content data).
  int32_t requiredBasketCount = 3;
  // A miss sets the basket count back to 0.
  bool shouldScoreInARow = false;
  // 0 or less: misses never fail the level.
  int32_t maxFailedBasketCount = 3;

  // Shared assets (scene wiring).
  platform::Variable<std::string>* gameState = nullptr;
  platform::Variable<int32_t>* scoredShootCountInCurrentLevel = nullptr;
  platform::Variable<int32_t>* missedShootCountInCurrentLevel = nullptr;
  platform::EventChannel<platform::GameObject*>* onScoredTheShot = nullptr;
  platform::EventChannel<platform::GameObject*>* onMissedTheShot = nullptr;

  void OnActivate() override;

  void HandleGameStateChanged(const std::string& state);
  void HandleOnScoredTheShot(platform::GameObject* ball);
  void HandleOnMissedTheShot(platform::GameObject* ball);
};

}  // namespace hoopcraft
