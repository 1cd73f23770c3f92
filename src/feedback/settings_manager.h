#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class Toggle;
}

// The options screen's three switches: all sound (the master volume 1 or 0, saved as
// "AppVolumeEnabled"), music (`isGameMusicEnabled`, which the sound manager hears, saved as
// "GameMusicEnabled") and vibration (`isVibrationEnabled`, saved as "VibrationEnabled";
// switching it on plays one soft-impact haptic as a sample). A change is applied and saved at
// once. Each switch shows its "Off" image (child "Off" of its first child) exactly while it is
// off. Before its first frame it sets the switches from the store and the vibration variable,
// writes the music switch into `isGameMusicEnabled`, and only then listens to the switches.
//
// Services used: platform::PersistentStore (required), platform::AudioMixer and
// platform::Haptics (skipped when missing).
class SettingsManager : public platform::ComponentOf<SettingsManager> {
 public:
  platform::Toggle* appSoundToggle = nullptr;
  platform::Toggle* gameMusicToggle = nullptr;
  platform::Toggle* vibrationToggle = nullptr;
  platform::Variable<bool>* isGameMusicEnabled = nullptr;
  platform::Variable<bool>* isVibrationEnabled = nullptr;

  void OnStart() override;
  void OnDestroy() override;

  void HandleOnAppSoundToggled(bool on);
  void HandleOnGameMusicToggled(bool on);
  void HandleOnVibrationToggled(bool on);

 private:
  // Child "Off" of the toggle's first child; a toggle without one is a setup error.
  static platform::ObjectRef OffImageOf(const platform::Toggle& toggle);
  static void Show(const platform::ObjectRef& image, bool shown);

  platform::ObjectRef _appSoundOffImage;
  platform::ObjectRef _gameMusicOffImage;
  platform::ObjectRef _vibrationOffImage;
  bool _listening = false;
};

}  // namespace hoopcraft
