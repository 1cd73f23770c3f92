#include "platform/services/desktop_notification_backend.h"

#include <libnotify/notify.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace hoopcraft::platform {

// What the game's thread and the worker share; the worker keeps it alive for as long as it
// runs, even after the backend is gone.
struct DesktopNotificationBackend::Shared {
  std::string appName;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<NotificationRequest> queue;
  std::vector<Outcome> outcomes;
  bool stopping = false;
  bool finished = false;
};

namespace {

NotificationBackend::Outcome ShowNow(const std::string& appName,
                                     const NotificationRequest& request) {
  NotificationBackend::Outcome outcome{request.id, false, {}};
  if (!notify_is_initted() && !notify_init(appName.c_str())) {
    outcome.error = "libnotify could not start";
    return outcome;
  }
  const NotificationContent& content = request.content;
  NotifyNotification* notification =
      notify_notification_new(content.title.c_str(), content.body.c_str(), nullptr);
  if (!content.categoryId.empty()) {
    notify_notification_set_category(notification, content.categoryId.c_str());
  }
  GError* error = nullptr;
  outcome.shown = notify_notification_show(notification, &error) != FALSE;
  if (error != nullptr) {
    outcome.error = error->message;
    g_error_free(error);
  } else if (!outcome.shown) {
    outcome.error = "the notification server refused it";
  }
  g_object_unref(notification);
  return outcome;
}

}  // namespace

DesktopNotificationBackend::DesktopNotificationBackend(std::string appName,
                                                       std::chrono::milliseconds closeWait)
    : _shared(std::make_shared<Shared>()), _closeWait(closeWait) {
  _shared->appName = std::move(appName);
}

DesktopNotificationBackend::~DesktopNotificationBackend() {
  if (!_worker.joinable()) return;
  std::unique_lock lock(_shared->mutex);
  _shared->stopping = true;
  _shared->changed.notify_all();
  const bool done =
      _shared->changed.wait_for(lock, _closeWait, [this] { return _shared->finished; });
  lock.unlock();
  if (done) {
    _worker.join();
  } else {
    _worker.detach();
  }
}

void DesktopNotificationBackend::Show(const NotificationRequest& request) {
  {
    std::lock_guard lock(_shared->mutex);
    _shared->queue.push_back(request);
  }
  _shared->changed.notify_all();
  if (!_worker.joinable()) _worker = std::thread(Work, _shared);
}

std::vector<NotificationBackend::Outcome> DesktopNotificationBackend::TakeOutcomes() {
  std::lock_guard lock(_shared->mutex);
  return std::exchange(_shared->outcomes, {});
}

void DesktopNotificationBackend::Work(const std::shared_ptr<Shared>& shared) {
  std::unique_lock lock(shared->mutex);
  while (true) {
    shared->changed.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
    if (shared->stopping) break;
    NotificationRequest request = std::move(shared->queue.front());
    shared->queue.pop_front();
    lock.unlock();
    Outcome outcome = ShowNow(shared->appName, request);
    lock.lock();
    shared->outcomes.push_back(std::move(outcome));
  }
  if (notify_is_initted()) notify_uninit();
  shared->finished = true;
  shared->changed.notify_all();
}

}  // namespace hoopcraft::platform
