#include "services/analytics_toggle.h"

#include "platform/app/engine.h"
#include "platform/services/analytics_journal.h"
#include "platform/ui/toggle.h"

namespace hoopcraft {

void AnalyticsToggle::OnLoad() {
  toggle->onValueChanged.Register(this, &AnalyticsToggle::HandleOnValueChanged);
}

void AnalyticsToggle::OnActivate() {
  if (auto* journal = GetEngine().Service<platform::AnalyticsJournal>()) {
    toggle->SetIsOnWithoutNotify(journal->IsEnabled());
  }
}

void AnalyticsToggle::OnDestroy() {
  toggle->onValueChanged.Unregister(this, &AnalyticsToggle::HandleOnValueChanged);
}

void AnalyticsToggle::HandleOnValueChanged(bool isOn) {
  if (auto* journal = GetEngine().Service<platform::AnalyticsJournal>()) journal->SetEnabled(isOn);
}

}  // namespace hoopcraft
