#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class GameObject;
class Toggle;
}  // namespace platform

// Keeps the accessibility choices (Constants::Accessibility) and the switches of the options'
// Accessibility page in step with each other and with the preference store. It belongs on an
// object that stays active for the whole scene (the UI's root), so that a choice made by any
// means (its switch, or a script writing the variable) is saved at once.
//
// - When first loaded it restores each saved choice into its variable; a choice never saved
//   keeps the variable's value, and a saved number that is no choice (only a damaged store
//   holds one) is logged and left alone.
// - A change of a variable is saved, and shown on its switch: a switch is on exactly while its
//   choice is, its "Off" image (child "Off" of its first child) shown exactly while it is off.
// - A tap on a switch writes its variable. The text sizes are a row of toggles of which exactly
//   one is on: a tap on another chooses it, a tap on the one that is on leaves it on.
//
// Service used: platform::PreferenceStore (optional: without it the choices last for the run).
class AccessibilitySettings : public platform::ComponentOf<AccessibilitySettings> {
 public:
  struct Switch {
    platform::Variable<bool>* choice = nullptr;
    std::string preferenceKey;
    // Optional: a choice without a switch is still restored and saved.
    platform::Toggle* toggle = nullptr;
  };
  struct TextSize {
    int32_t percent = 100;
    platform::Toggle* toggle = nullptr;
  };

  std::vector<Switch> switches;
  platform::Variable<int32_t>* textSizePercent = nullptr;
  std::vector<TextSize> textSizes;

  void OnLoad() override;
  void OnActivate() override;

 private:
  void Restore();
  void Listen(const Switch& entry);
  void ListenToTextSizes();
  void ShowTextSize(int32_t percent);
  void Save(const std::string& key, int32_t value);
  static void ShowSwitch(platform::Toggle& toggle, bool on);
};

}  // namespace hoopcraft
