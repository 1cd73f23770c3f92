#pragma once

#include "platform/scene/component.h"

namespace hoopcraft {

namespace platform {
class GameObject;
class Toggle;
}  // namespace platform

// The options panel's analytics switch: shows the player's preference when its panel opens
// and saves each change; `offImage`, when given, shows while the switch is off. Off, the game
// writes and sends no analytics at all.
//
// Service used: platform::AnalyticsJournal (without it the switch does nothing).
class AnalyticsToggle : public platform::ComponentOf<AnalyticsToggle> {
 public:
  platform::Toggle* toggle = nullptr;
  platform::GameObject* offImage = nullptr;

  void OnLoad() override;
  void OnActivate() override;
  void OnDestroy() override;

  void HandleOnValueChanged(bool isOn);

 private:
  void ShowOffImage() const;
};

}  // namespace hoopcraft
