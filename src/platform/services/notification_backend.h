#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hoopcraft::platform {

// What a local notification says: its title, its text and the category the game files it under
// (reminders of one kind are found and cancelled by it).
struct NotificationContent {
  std::string title;
  std::string body;
  std::string categoryId;
};

// A notification waiting for its time: the id the service gave it, when it is due (local
// seconds, see Clock) and what it says.
struct NotificationRequest {
  int64_t id = 0;
  int64_t dueLocalSeconds = 0;
  NotificationContent content;
};

// How LocalNotifications puts a due notification in front of the player: on the desktop, or
// only into the record of a headless run. Show never waits for the desktop; the outcome comes
// back later through TakeOutcomes, on the main loop.
class NotificationBackend {
 public:
  struct Outcome {
    int64_t id = 0;
    bool shown = false;
    // Why it was not shown.
    std::string error;
  };

  virtual ~NotificationBackend() = default;

  // A word for the log: "desktop", "recorded".
  virtual const char* Name() const = 0;
  virtual void Show(const NotificationRequest& request) = 0;
  // The outcomes of the shows that have finished since the last call.
  virtual std::vector<Outcome> TakeOutcomes() = 0;
};

}  // namespace hoopcraft::platform
