#pragma once

#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {

class UiKit;

namespace platform {
class Toggle;
}

// The rows of the options panel and the components behind them:
//
//   OptionsMenu               SettingsManager
//     Sound, Music, Vibration one row each: Icon, Label, and the switch:
//       Toggle                Toggle
//         Track               the green pill of "on", with its Knob on the right
//           Off               the grey pill of "off", knob on the left: shown while off
//     MusicVolume, EffectsVolume   Icon, Label, Value ("80%"), and the slider:
//       Slider                Slider 0…100 (Track, Fill, Handle)
//   UI                        VolumeSettings (on the always-active root: it applies the saved
//                             volumes at scene start)
//
// Rows are laid out from `top` (canvas units from the panel's centre) downwards; Build returns
// the y just under the last one.
class SettingsPanel {
 public:
  SettingsPanel() = delete;

  static float Build(UiKit& kit, platform::GameObject& root, platform::GameObject& panel,
                     float top);
  // One more switch row in the same look, under `top` (the y Build returned), which moves under
  // it. Its "Off" image is for the caller to show while the switch is off. A taller row gives
  // its label room for two lines of larger text.
  static platform::Toggle& AddSwitchRow(UiKit& kit, platform::GameObject& panel, const char* name,
                                        const char* text, platform::Icon icon, float& top,
                                        float height = kSwitchRowHeight, float fontSize = 50);
  static constexpr float kSwitchRowHeight = 120;
};

}  // namespace hoopcraft
