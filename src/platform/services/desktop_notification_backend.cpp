/*
 * Shows notifications from a worker thread, so that a slow notification server does not hold up
 * the caller. Show queues a request and starts the worker if there is none; Work takes requests in
 * order, shows them through libnotify and stores outcomes for TakeOutcomes to collect. Both sides
 * meet in Shared, whose queue, outcomes and flags are guarded by its mutex. The thread handle
 * itself is used outside that mutex, so Show and the destructor must not run at the same time.
 */
#include "platform/services/desktop_notification_backend.h"

#include <libnotify/notify.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/app/dynamic_library.h"

namespace hoopcraft::platform {

// What the game's thread and the worker share; the worker keeps it alive for as long as it
// runs, even after the backend is gone.
struct DesktopNotificationBackend::Shared {
  // Set by the constructor before the worker exists and not changed after, so the worker reads it
  // without the lock.
  std::string appName;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<NotificationRequest> queue;
  std::vector<Outcome> outcomes;
  bool stopping = false;
  // Set by the worker as its last step, under the mutex; the destructor waits for it to choose
  // between joining and detaching.
  bool finished = false;
};

namespace {

// libnotify's soname since 0.7; opened by the backend's thread at its first notification
// (DynamicLibrary). GLib's two functions come with it.
constexpr const char* kNotifyLibrary = "libnotify.so.4";

// The functions a notification needs; `error` says why there are none.
struct Notify {
  decltype(&notify_init) init = nullptr;
  decltype(&notify_is_initted) isInitted = nullptr;
  decltype(&notify_uninit) uninit = nullptr;
  decltype(&notify_notification_new) notificationNew = nullptr;
  decltype(&notify_notification_set_category) setCategory = nullptr;
  decltype(&notify_notification_show) show = nullptr;
  decltype(&g_error_free) errorFree = nullptr;
  decltype(&g_object_unref) objectUnref = nullptr;
  std::string error;
};

Notify LoadNotify() {
  Notify notify;
  const DynamicLibrary& library = DynamicLibrary::Open(kNotifyLibrary);
  if (!library.Loaded()) {
    notify.error = library.Error();
    return notify;
  }
  // The chain stops at the first function not found and leaves the later pointers null, so callers
  // must look at `error` before they call through any of them.
  const bool complete = library.Find("notify_init", notify.init) &&
                        library.Find("notify_is_initted", notify.isInitted) &&
                        library.Find("notify_uninit", notify.uninit) &&
                        library.Find("notify_notification_new", notify.notificationNew) &&
                        library.Find("notify_notification_set_category", notify.setCategory) &&
                        library.Find("notify_notification_show", notify.show) &&
                        library.Find("g_error_free", notify.errorFree) &&
                        library.Find("g_object_unref", notify.objectUnref);
  if (!complete) notify.error = std::string(kNotifyLibrary) + " lacks functions the game needs";
  return notify;
}

// The static is filled once, by the first caller; a failed load is kept too, so later requests
// report the same error without another try.
const Notify& NotifyFunctions() {
  static const Notify notify = LoadNotify();
  return notify;
}

NotificationBackend::Outcome ShowNow(const std::string& appName,
                                     const NotificationRequest& request) {
  NotificationBackend::Outcome outcome{request.id, false, {}};
  const Notify& notify = NotifyFunctions();
  if (!notify.error.empty()) {
    outcome.error = notify.error;
    return outcome;
  }
  // A failed start is not remembered: the next request finds libnotify still not initialised and
  // tries again.
  if (!notify.isInitted() && !notify.init(appName.c_str())) {
    outcome.error = "libnotify could not start";
    return outcome;
  }
  const NotificationContent& content = request.content;
  NotifyNotification* notification =
      notify.notificationNew(content.title.c_str(), content.body.c_str(), nullptr);
  if (!content.categoryId.empty()) {
    notify.setCategory(notification, content.categoryId.c_str());
  }
  GError* error = nullptr;
  outcome.shown = notify.show(notification, &error) != FALSE;
  if (error != nullptr) {
    outcome.error = error->message;
    notify.errorFree(error);
  } else if (!outcome.shown) {
    outcome.error = "the notification server refused it";
  }
  notify.objectUnref(notification);
  return outcome;
}

}  // namespace

DesktopNotificationBackend::DesktopNotificationBackend(std::string appName,
                                                       std::chrono::milliseconds closeWait)
    : _shared(std::make_shared<Shared>()), _closeWait(closeWait) {
  _shared->appName = std::move(appName);
}

// With no request ever shown there is no thread to stop. Otherwise the wait gives up the mutex,
// which the worker needs to finish.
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
  // The thread stores its own copy of the shared pointer, which keeps Shared alive after a detach.
  // A request queued before the thread starts is not missed, as Work checks the queue before it
  // sleeps.
  if (!_worker.joinable()) _worker = std::thread(Work, _shared);
}

std::vector<NotificationBackend::Outcome> DesktopNotificationBackend::TakeOutcomes() {
  std::lock_guard lock(_shared->mutex);
  // Leaves an empty list behind, so an outcome is handed over once.
  return std::exchange(_shared->outcomes, {});
}

void DesktopNotificationBackend::Work(const std::shared_ptr<Shared>& shared) {
  std::unique_lock lock(shared->mutex);
  while (true) {
    shared->changed.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
    // Stopping is checked before the queue, so requests still waiting at close are dropped.
    if (shared->stopping) break;
    NotificationRequest request = std::move(shared->queue.front());
    shared->queue.pop_front();
    // Showing may block, so it runs unlocked: Show and TakeOutcomes can go on meanwhile.
    lock.unlock();
    Outcome outcome = ShowNow(shared->appName, request);
    lock.lock();
    shared->outcomes.push_back(std::move(outcome));
  }
  if (const Notify& notify = NotifyFunctions(); notify.error.empty() && notify.isInitted()) {
    notify.uninit();
  }
  shared->finished = true;
  shared->changed.notify_all();
}

}  // namespace hoopcraft::platform
