#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/notification_backend.h"

namespace hoopcraft::platform {

// Notifications on the desktop through the freedesktop notification interface (libnotify on
// the session bus), each with its category as the "category" hint.
//
// libnotify talks to the notification server synchronously, and a server that never answers
// holds a call for 25 s (GDBus's default timeout), so every call runs on a thread of this
// backend's own and the main loop never waits: Show queues, TakeOutcomes collects what has
// finished. Closing waits at most `closeWait` for a call in flight; a call still hanging then
// is left to end with the process, so quitting the game is never held up by the desktop.
class DesktopNotificationBackend : public NotificationBackend {
 public:
  static constexpr std::chrono::milliseconds kCloseWait{250};

  explicit DesktopNotificationBackend(std::string appName,
                                      std::chrono::milliseconds closeWait = kCloseWait);
  ~DesktopNotificationBackend() override;
  DesktopNotificationBackend(const DesktopNotificationBackend&) = delete;
  DesktopNotificationBackend& operator=(const DesktopNotificationBackend&) = delete;

  const char* Name() const override { return "desktop"; }
  void Show(const NotificationRequest& request) override;
  std::vector<Outcome> TakeOutcomes() override;

 private:
  struct Shared;
  static void Work(const std::shared_ptr<Shared>& shared);

  std::shared_ptr<Shared> _shared;
  std::thread _worker;
  std::chrono::milliseconds _closeWait;
};

}  // namespace hoopcraft::platform
