/*
 * Ties three switches to the store, the shared variables, the mixer and the "Off" images. OnStart
 * fills the switches first and registers the handlers last; from then on each handler applies the
 * new value, updates its image and saves. OnDestroy undoes the registration, guarded by
 * `_listening`.
 */
#include "feedback/settings_manager.h"

#include <stdexcept>

#include "core/constants/data_keys.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_mixer.h"
#include "platform/haptics/haptics.h"
#include "platform/scene/game_object.h"
#include "platform/storage/persistent_store.h"
#include "platform/ui/toggle.h"

namespace hoopcraft {

using Constants::DataKeys;

namespace {

// Precondition: the engine has a store, since the result is dereferenced unchecked.
platform::PersistentStore& Store(platform::Engine& engine) {
  return *engine.Service<platform::PersistentStore>();
}

}  // namespace

platform::ObjectRef SettingsManager::OffImageOf(const platform::Toggle& toggle) {
  const platform::GameObject& owner = toggle.Owner();
  // The count is tested first so that a toggle without children reaches the error below instead of
  // asking for child 0.
  platform::GameObject* image = owner.ChildCount() > 0 ? owner.Child(0).FindChild("Off") : nullptr;
  if (image == nullptr) {
    throw std::logic_error("toggle '" + owner.Path() + "' has no \"Off\" under its first child");
  }
  return image->Ref();
}

void SettingsManager::Show(const platform::ObjectRef& image, bool shown) {
  // The reference is looked up at each use, so an image that no longer exists is skipped.
  if (platform::GameObject* object = image.Get()) object->SetActive(shown);
}

void SettingsManager::OnStart() {
  platform::PersistentStore& store = Store(GetEngine());
  appSoundToggle->SetIsOn(store.LoadBool(DataKeys::AppVolumeEnabled, true));
  gameMusicToggle->SetIsOn(store.LoadBool(DataKeys::GameMusicEnabled, true));
  vibrationToggle->SetIsOn(isVibrationEnabled->Value());
  // These lookups can throw, and they come before any handler is registered, so a failed set-up
  // leaves nothing to undo.
  _appSoundOffImage = OffImageOf(*appSoundToggle);
  _gameMusicOffImage = OffImageOf(*gameMusicToggle);
  _vibrationOffImage = OffImageOf(*vibrationToggle);
  Show(_appSoundOffImage, !appSoundToggle->IsOn());
  Show(_gameMusicOffImage, !gameMusicToggle->IsOn());
  Show(_vibrationOffImage, !vibrationToggle->IsOn());
  // Passes the stored choice on by hand, because the handler that normally writes this variable is
  // not registered yet.
  isGameMusicEnabled->SetValue(gameMusicToggle->IsOn());
  // Last, so that setting the switches above called none of the handlers.
  appSoundToggle->onValueChanged.Register(this, &SettingsManager::HandleOnAppSoundToggled);
  gameMusicToggle->onValueChanged.Register(this, &SettingsManager::HandleOnGameMusicToggled);
  vibrationToggle->onValueChanged.Register(this, &SettingsManager::HandleOnVibrationToggled);
  _listening = true;
}

void SettingsManager::OnDestroy() {
  // False when OnStart never ran or threw before registering; the toggles are then left untouched.
  if (!_listening) return;
  // A switch destroyed before this component took its listeners with it.
  auto unregister = [this](platform::Toggle* toggle, void (SettingsManager::*handler)(bool)) {
    if (!toggle->IsDestroyed()) toggle->onValueChanged.Unregister(this, handler);
  };
  unregister(appSoundToggle, &SettingsManager::HandleOnAppSoundToggled);
  unregister(gameMusicToggle, &SettingsManager::HandleOnGameMusicToggled);
  unregister(vibrationToggle, &SettingsManager::HandleOnVibrationToggled);
}

void SettingsManager::HandleOnAppSoundToggled(bool on) {
  // Without a mixer the choice is still shown and saved.
  if (auto* mixer = GetEngine().Service<platform::AudioMixer>()) {
    mixer->SetMasterVolume(on ? 1.0f : 0.0f);
  }
  Show(_appSoundOffImage, !on);
  Store(GetEngine()).SaveBool(DataKeys::AppVolumeEnabled, on);
}

void SettingsManager::HandleOnGameMusicToggled(bool on) {
  isGameMusicEnabled->SetValue(on);
  Show(_gameMusicOffImage, !on);
  Store(GetEngine()).SaveBool(DataKeys::GameMusicEnabled, on);
}

void SettingsManager::HandleOnVibrationToggled(bool on) {
  Show(_vibrationOffImage, !on);
  isVibrationEnabled->SetValue(on);
  Store(GetEngine()).SaveBool(DataKeys::VibrationEnabled, on);
  // The sample is played on the device directly, and only when switching on.
  if (!on) return;
  if (auto* haptics = GetEngine().Service<platform::Haptics>()) {
    haptics->Play(platform::HapticPattern::SoftImpact);
  }
}

}  // namespace hoopcraft
