/*
 * Queues a successful outcome for each show, displaying nothing, and hands the queue over when
 * asked, leaving it empty.
 */
#include "platform/services/recorded_notification_backend.h"

#include <utility>

namespace hoopcraft::platform {

void RecordedNotificationBackend::Show(const NotificationRequest& request) {
  _outcomes.push_back({request.id, true, {}});
}

std::vector<NotificationBackend::Outcome> RecordedNotificationBackend::TakeOutcomes() {
  return std::exchange(_outcomes, {});
}

}  // namespace hoopcraft::platform
