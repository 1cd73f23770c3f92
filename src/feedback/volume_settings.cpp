/*
 * Keeps two volume sliders, their mixer groups, their labels and the stored preferences in
 * agreement. Start-up carries the saved values to the sliders, mixer and labels, and only then
 * listens for changes. From then on each slider movement is applied, shown and saved at once.
 */
#include "feedback/volume_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/constants/data_keys.h"
#include "platform/app/engine.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {

using Constants::DataKeys;
using platform::AudioGroup;

namespace {

void SetUp(platform::Slider& slider, int percent) {
  slider.minValue = 0;
  slider.maxValue = VolumeSettings::kFullVolume;
  slider.wholeNumbers = true;
  // Set after the range, and without notifying, so that restoring a value isn't treated as a
  // change by the player.
  slider.SetValueWithoutNotify(static_cast<float>(percent));
}

}  // namespace

int VolumeSettings::Saved(const std::string& key) {
  auto* store = GetEngine().Service<platform::PreferenceStore>();
  // A missing store and a missing key both give full volume.
  const int saved = store ? store->GetInt(key, kFullVolume) : kFullVolume;
  // Only a damaged store holds anything else.
  return std::clamp(saved, 0, kFullVolume);
}

void VolumeSettings::OnStart() {
  const int music = Saved(DataKeys::MusicVolume);
  const int effects = Saved(DataKeys::EffectsVolume);
  SetUp(*musicSlider, music);
  SetUp(*effectsSlider, effects);
  Apply(AudioGroup::Music, static_cast<float>(music));
  Apply(AudioGroup::Effects, static_cast<float>(effects));
  Show(musicValue, static_cast<float>(music));
  Show(effectsValue, static_cast<float>(effects));
  // Both sliders are required, while the value labels may be null.
  musicSlider->onValueChanged.Register(this, &VolumeSettings::HandleOnMusicVolumeChanged);
  effectsSlider->onValueChanged.Register(this, &VolumeSettings::HandleOnEffectsVolumeChanged);
  _listening = true;
}

void VolumeSettings::OnDestroy() {
  // If OnStart never ran, nothing was registered and the sliders may not even be assigned.
  if (!_listening) return;
  // A slider may be destroyed before this object, so each is checked separately before its channel
  // is touched.
  if (!musicSlider->IsDestroyed()) {
    musicSlider->onValueChanged.Unregister(this, &VolumeSettings::HandleOnMusicVolumeChanged);
  }
  if (!effectsSlider->IsDestroyed()) {
    effectsSlider->onValueChanged.Unregister(this, &VolumeSettings::HandleOnEffectsVolumeChanged);
  }
}

void VolumeSettings::Apply(AudioGroup group, float percent) {
  if (auto* mixer = GetEngine().Service<platform::AudioMixer>()) {
    // The mixer gets a fraction, so 80 percent becomes 0.8; percent is a float, which keeps the
    // division from truncating.
    mixer->SetGroupVolume(group, percent / kFullVolume);
  }
}

void VolumeSettings::Save(const std::string& key, float percent) {
  if (auto* store = GetEngine().Service<platform::PreferenceStore>()) {
    // Rounds to the nearest whole number, as Show does, so the saved value matches the label: 79.6
    // is stored as 80, where a bare cast would give 79.
    store->SetInt(key, static_cast<int>(std::lround(percent)));
  }
}

void VolumeSettings::Show(platform::TextLabel* label, float percent) {
  if (label) label->text = std::to_string(std::lround(percent)) + "%";
}

void VolumeSettings::HandleOnMusicVolumeChanged(float percent) {
  Apply(AudioGroup::Music, percent);
  Show(musicValue, percent);
  Save(DataKeys::MusicVolume, percent);
}

void VolumeSettings::HandleOnEffectsVolumeChanged(float percent) {
  Apply(AudioGroup::Effects, percent);
  Show(effectsValue, percent);
  Save(DataKeys::EffectsVolume, percent);
}

}  // namespace hoopcraft
