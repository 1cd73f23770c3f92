#pragma once

#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/scene/component.h"

namespace hoopcraft {

namespace platform {
class Slider;
class TextLabel;
}  // namespace platform

// The options screen's two volume sliders, 0 to 100 percent: the music with the court's
// ambience, and every other sound. Each sets its group's volume in the mixer, under the all
// sound switch (which sets the master volume), and is saved in the preference store
// ("MusicVolume", "EffectsVolume"; 100 when never set, which leaves every sound as loud as it
// was made). Before its first frame it sets both sliders and groups from the saved values, so
// it belongs on an object that is active from the start.
//
// Services used: platform::PreferenceStore and platform::AudioMixer (without the store the
// sliders start full and are not saved; without the mixer they set nothing).
class VolumeSettings : public platform::ComponentOf<VolumeSettings> {
 public:
  static constexpr int kFullVolume = 100;

  platform::Slider* musicSlider = nullptr;
  platform::Slider* effectsSlider = nullptr;
  // Optional: each slider's value as "80%".
  platform::TextLabel* musicValue = nullptr;
  platform::TextLabel* effectsValue = nullptr;

  void OnStart() override;
  void OnDestroy() override;

  void HandleOnMusicVolumeChanged(float percent);
  void HandleOnEffectsVolumeChanged(float percent);

 private:
  void Apply(platform::AudioGroup group, float percent);
  static void Show(platform::TextLabel* label, float percent);
  int Saved(const std::string& key);
  void Save(const std::string& key, float percent);

  bool _listening = false;
};

}  // namespace hoopcraft
