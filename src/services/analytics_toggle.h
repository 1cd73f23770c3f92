#pragma once

#include "platform/scene/component.h"

namespace hoopcraft {

namespace platform {
class Toggle;
}

// The options panel's analytics switch: shows the player's preference when its panel opens
// and saves each change. Off, the game writes and sends no analytics at all.
//
// Service used: platform::AnalyticsJournal (without it the switch does nothing).
class AnalyticsToggle : public platform::ComponentOf<AnalyticsToggle> {
 public:
  platform::Toggle* toggle = nullptr;

  void OnLoad() override;
  void OnActivate() override;
  void OnDestroy() override;

  void HandleOnValueChanged(bool isOn);
};

}  // namespace hoopcraft
