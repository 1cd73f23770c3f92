/*
 * Loading writes the saved choices into their variables, and activation then ties variables,
 * toggles and store together. A tap only writes the variable; the variable's observer updates the
 * toggle and saves, so a change from a script takes the same path. Toggles are set without
 * notifying, which keeps that path from looping back into a tap.
 */
#include "ui/accessibility_settings.h"

#include <optional>

#include "core/constants/accessibility.h"
#include "platform/app/engine.h"
#include "platform/scene/game_object.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/toggle.h"

namespace hoopcraft {

using Constants::Accessibility;

void AccessibilitySettings::OnLoad() {
  Restore();
}

void AccessibilitySettings::Restore() {
  auto* prefs = GetEngine().Service<platform::PreferenceStore>();
  if (prefs == nullptr) return;
  auto saved = [prefs](const std::string& key) -> std::optional<int32_t> {
    // Asked first because the default of 0 given to GetInt would otherwise pass for a saved "off".
    if (!prefs->TypeOf(key)) return std::nullopt;
    return prefs->GetInt(key, 0);
  };
  for (const Switch& entry : switches) {
    const std::optional<int32_t> value = saved(entry.preferenceKey);
    if (!value) continue;
    if (*value != 0 && *value != 1) {
      GetEngine().Log().Warning("the saved {} is {}, not 0 or 1: left as it was",
                                entry.preferenceKey, *value);
      // One bad entry does not stop the rest: a saved 2 is logged, its variable keeps its value,
      // and the next switch is still restored.
      continue;
    }
    entry.choice->SetValue(*value == 1);
  }
  const std::optional<int32_t> size = saved(Accessibility::TextSizeKey);
  if (!size) return;
  if (!Accessibility::IsTextSize(*size)) {
    GetEngine().Log().Warning("the saved {} is {}, not 100, 125 or 150: left as it was",
                              Accessibility::TextSizeKey, *size);
    return;
  }
  textSizePercent->SetValue(*size);
}

void AccessibilitySettings::OnActivate() {
  for (const Switch& entry : switches) Listen(entry);
  ListenToTextSizes();
}

void AccessibilitySettings::Listen(const Switch& entry) {
  platform::Toggle* toggle = entry.toggle;
  if (toggle != nullptr) {
    ShowSwitch(*toggle, entry.choice->Value());
    // The callbacks copy the pointers and the key instead of holding `entry`, so they do not
    // depend on the vector's element staying in place.
    platform::Variable<bool>* choice = entry.choice;
    UntilDeactivated(toggle->onValueChanged.Observe([choice](bool on) { choice->SetValue(on); }));
  }
  UntilDeactivated(entry.choice->Observe([this, key = entry.preferenceKey, toggle](bool on) {
    // Needed after a tap too: the toggle has changed by then, but its "Off" image has not.
    if (toggle != nullptr) ShowSwitch(*toggle, on);
    Save(key, on ? 1 : 0);
  }));
}

void AccessibilitySettings::ListenToTextSizes() {
  ShowTextSize(textSizePercent->Value());
  for (const TextSize& size : textSizes) {
    // Tapping 125 while 100 is in use writes 125; the variable's observer then lights 125 and
    // silently clears 100, so the else branch does not run for it.
    UntilDeactivated(size.toggle->onValueChanged.Observe([this, percent = size.percent](bool on) {
      if (on) {
        textSizePercent->SetValue(percent);
      } else {
        // The size in use stays chosen until another is.
        ShowTextSize(textSizePercent->Value());
      }
    }));
  }
  UntilDeactivated(textSizePercent->Observe([this](int32_t percent) {
    ShowTextSize(percent);
    Save(Accessibility::TextSizeKey, percent);
  }));
}

void AccessibilitySettings::ShowTextSize(int32_t percent) {
  // A percentage that matches no entry leaves the whole row off.
  for (const TextSize& size : textSizes) size.toggle->SetIsOnWithoutNotify(size.percent == percent);
}

void AccessibilitySettings::Save(const std::string& key, int32_t value) {
  if (auto* prefs = GetEngine().Service<platform::PreferenceStore>()) prefs->SetInt(key, value);
}

void AccessibilitySettings::ShowSwitch(platform::Toggle& toggle, bool on) {
  toggle.SetIsOnWithoutNotify(on);
  platform::GameObject& owner = toggle.Owner();
  // A toggle without children, or whose first child has no "Off", shows its state by itself.
  if (owner.ChildCount() == 0) return;
  if (platform::GameObject* off = owner.Child(0).FindChild("Off")) off->SetActive(!on);
}

}  // namespace hoopcraft
