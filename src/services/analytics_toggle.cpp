/*
 * Keeps a toggle, its off image and the analytics journal's enabled flag in step. Activation reads
 * the flag into the toggle, and a change by the player writes it back.
 */
#include "services/analytics_toggle.h"

#include "platform/app/engine.h"
#include "platform/scene/game_object.h"
#include "platform/services/analytics_journal.h"
#include "platform/ui/toggle.h"

namespace hoopcraft {

void AnalyticsToggle::OnLoad() {
  toggle->onValueChanged.Register(this, &AnalyticsToggle::HandleOnValueChanged);
}

void AnalyticsToggle::OnActivate() {
  if (auto* journal = GetEngine().Service<platform::AnalyticsJournal>()) {
    // Set without notifying, or opening the panel would write the preference back as if the player
    // had changed it. The image therefore needs its own refresh below.
    toggle->SetIsOnWithoutNotify(journal->IsEnabled());
  }
  ShowOffImage();
}

void AnalyticsToggle::OnDestroy() {
  toggle->onValueChanged.Unregister(this, &AnalyticsToggle::HandleOnValueChanged);
}

void AnalyticsToggle::HandleOnValueChanged(bool isOn) {
  if (auto* journal = GetEngine().Service<platform::AnalyticsJournal>()) journal->SetEnabled(isOn);
  ShowOffImage();
}

void AnalyticsToggle::ShowOffImage() const {
  if (offImage != nullptr) offImage->SetActive(!toggle->IsOn());
}

}  // namespace hoopcraft
