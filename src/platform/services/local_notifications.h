#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/services/notification_backend.h"
#include "platform/services/services_runtime.h"
#include "platform/shared/subscription.h"

namespace hoopcraft::platform {

class PreferenceStore;

// The local-notification service: notifications scheduled for a local date and time, kept
// until they are due or cancelled, and shown through the backend (the desktop, or the record
// of a headless run).
//
// - Pending notifications live in the preference store (key kStoreKey) when one is given, so
//   that they outlast the run and can be listed and cancelled the next time.
// - A notification is a reminder to come back: it is shown only while the app is in the
//   background (Engine::AppPauseChanged), once it is due by the engine's local clock. Shown,
//   it is no longer pending. One the backend cannot show (no session bus, no notification
//   server) stays pending and is not tried again in this run; the first such failure of a run
//   is logged.
// - Listing answers later, in the next frame, with the notifications pending when it was asked.
// - Every schedule, cancel and show is recorded (kind "notification", field "action").
//
// Every operation works before Initialize too; the game asks IsInitialized where the platform
// it was made for would need the service started first. The services runtime carries it: the
// runtime's start starts it.
class LocalNotifications : public EngineService, public ServicesRuntime::Carried {
 public:
  static inline const std::string kStoreKey{"LocalNotifications"};

  using ListCallback = std::function<void(std::vector<NotificationRequest>)>;

  // `store` may be null: the notifications then last only for the run.
  LocalNotifications(Engine& engine, std::unique_ptr<NotificationBackend> backend,
                     PreferenceStore* store);
  ~LocalNotifications() override;
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  bool IsInitialized() const { return _initialized; }
  // Starts the service (logged once); calling it again does nothing.
  void Initialize();

  std::string_view ServiceName() const override { return "notifications"; }
  bool IsRunning() const override { return _initialized; }
  void StartService() override { Initialize(); }

  // Schedules `content` for the local time `dueLocalSeconds` (Clock's seconds); the new id.
  int64_t Schedule(int64_t dueLocalSeconds, NotificationContent content);
  // Answers, in the next frame, with what is pending now, soonest first.
  void ListPending(ListCallback callback);
  // False when nothing with that id is pending.
  bool Cancel(int64_t id);

  // What is pending now, soonest first (the automation console's listing).
  std::vector<NotificationRequest> Pending() const;
  bool InBackground() const { return _inBackground; }
  const NotificationBackend& Backend() const { return *_backend; }

 private:
  void Load();
  void Save();
  void OnFrame();
  void AnswerListings();
  void ShowDue();
  void TakeOutcomes();
  void Record(const std::string& action, const NotificationRequest& request);

  Engine& _engine;
  std::unique_ptr<NotificationBackend> _backend;
  PreferenceStore* _store;
  bool _initialized = false;
  bool _inBackground = false;
  bool _failureLogged = false;
  int64_t _nextId = 1;
  std::vector<NotificationRequest> _pending;
  // Handed to the backend and not yet answered, or not shown in this run.
  std::set<int64_t> _inFlight;
  std::set<int64_t> _notShown;
  std::vector<std::pair<std::vector<NotificationRequest>, ListCallback>> _listings;
  Subscription _frame;
  Subscription _appPause;
};

}  // namespace hoopcraft::platform
