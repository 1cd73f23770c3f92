#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/subscription.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

class ZoneSettings;

namespace platform {
class CanvasGroup;
class GameObject;
class TextLabel;
class Transform;
}  // namespace platform

// The main menu panel's display, shown before and during play: the level counted over all
// courts, the misses the player may still make in this level, and the tap-to-play prompt, which
// is there, pulsing, only while a level waits for its first throw ("Init"). It redraws each
// time the panel opens, since observing the variables tells only of later changes.
//
// The prompt's canvas group is the first one in `tapToPlay`'s tree (its own, or its face's).
// Service used: platform::TweenService (the prompt's pulse and the misses' punch; skipped when
// the engine has none).
class MainMenu : public platform::ComponentOf<MainMenu> {
 public:
  platform::TextLabel* levelNumber = nullptr;
  // The group that shows the remaining misses.
  platform::Transform* ballCountGroupTransform = nullptr;
  platform::TextLabel* ballCountText = nullptr;
  platform::GameObject* tapToPlay = nullptr;
  // One half of the prompt's pulse, in seconds.
  float animationDuration = 1;
  platform::Variable<int32_t>* currentLevel = nullptr;
  platform::Variable<int32_t>* currentZone = nullptr;
  platform::Variable<int32_t>* currentZoneLevel = nullptr;
  platform::ValueList<ZoneSettings*>* zoneSettings = nullptr;
  platform::Variable<std::string>* gameState = nullptr;
  platform::EventChannel<platform::GameObject*>* missedTheShot = nullptr;

  void OnActivate() override;
  void OnDeactivate() override;

  void HandleGameStateChanged(const std::string& state);
  void HandleOnCurrentLevelChanged(int32_t level);
  void HandleOnCurrentZoneLevelChanged(int32_t level);

  int32_t RemainingShootCount() const { return _remainingShootCount; }

 private:
  void HandleOnMissedTheShot();
  void Punch(platform::Transform& transform) const;

  platform::CanvasGroup* _tapToPlayCg = nullptr;
  int32_t _remainingShootCount = 0;
  platform::Subscription _missedShotSubscriber;
};

}  // namespace hoopcraft
