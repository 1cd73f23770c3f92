#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class GameTime;
}

// Starts the three analytics services before its first frame and sends a progression event
// when a level starts ("Init", "GameOver" or "GameComplete" to "GameStarted"), is completed
// or is failed:
//
//   start    "new-mechanics", "level-7"
//   complete "new-mechanics", "level-7", "missed: 2", score 5
//   fail     "new-mechanics", "level-7", "missed: 2", score 5
//
// A return from "Paused" sends nothing. The values are read when the state changes, so a
// completed level still has its own number.
//
// The social service's visibility callback stops play while the game is hidden and gives it
// back when it is shown again, unless it was already stopped when it was hidden (options,
// pause, an advert): then it stays stopped for the player to resume.
//
// Services used: platform::GameAnalytics, platform::CrashReporter, platform::SocialService
// (each skipped when the engine has none).
class Analytics : public platform::ComponentOf<Analytics> {
 public:
  static constexpr const char* kProgression1 = "new-mechanics";

  platform::Variable<std::string>* gameState = nullptr;
  platform::Variable<int32_t>* currentLevel = nullptr;
  platform::Variable<int32_t>* scoredShootCountInCurrentLevel = nullptr;
  platform::Variable<int32_t>* missedShootCountInCurrentLevel = nullptr;

  void OnStart() override;

  void HandleGameStateChanged(const std::string& current, const std::string& previous);
  // What the visibility callback remembers between hiding and showing.
  struct Visibility {
    bool hidden = false;
    float scaleWhenHidden = 1;
  };
  // The visibility callback: it outlives the scene, so it holds only the engine's time.
  static void HandleGameVisibility(platform::GameTime& time, Visibility& visibility,
                                   bool isGameShown);

 private:
  void StartCrashReports();
  void StartSocial();
  std::string LevelName() const;
};

}  // namespace hoopcraft
