#pragma once

#include <vector>

#include "platform/services/notification_backend.h"

namespace hoopcraft::platform {

// The headless runs' notifications: nothing reaches a desktop, and each one counts as shown at
// once. LocalNotifications records it (kind "notification"), which is all a test or a script
// needs to see.
class RecordedNotificationBackend : public NotificationBackend {
 public:
  const char* Name() const override { return "recorded"; }
  void Show(const NotificationRequest& request) override;
  std::vector<Outcome> TakeOutcomes() override;

 private:
  std::vector<Outcome> _outcomes;
};

}  // namespace hoopcraft::platform
