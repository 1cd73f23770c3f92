/*
 * Schedules notifications against a clock the test sets by hand and follows them through frames to
 * a backend. A request gets an id and is kept in the preference store; once it is due and the app
 * is paused, one frame hands it to the backend and a later one collects the outcome, which removes
 * it if it was shown. Reopening the service over the same store plays the next run. The last tests
 * put the real desktop backend on a private session bus, with a server that answers, none at all,
 * or one that stays silent.
 */
#include "platform/services/local_notifications.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/desktop_notification_backend.h"
#include "platform/services/recorded_notification_backend.h"
#include "platform/storage/preference_store.h"
#include "support/private_session_bus.h"
#include "support/temp_dir.h"

namespace hoopcraft::platform {
namespace {

// The set clock starts at this second, so "kNow + 60" falls due once the clock has been moved on
// by a minute.
constexpr int64_t kNow = 1'700'000'000;
const NotificationContent kGift{"Daily Gift", "Come back!", "gift"};
const NotificationContent kOther{"Other", "Something else", "other"};

// A backend whose every show fails, as with no session bus.
class FailingBackend : public NotificationBackend {
 public:
  const char* Name() const override { return "failing"; }
  // Reports nothing directly: the failure waits in the list until the service asks for outcomes,
  // the way a real backend answers later.
  void Show(const NotificationRequest& request) override {
    ++shows;
    _outcomes.push_back({request.id, false, "no session bus"});
  }
  // The exchange empties the list as it returns it, so each outcome is handed over once.
  std::vector<Outcome> TakeOutcomes() override { return std::exchange(_outcomes, {}); }
  int shows = 0;

 private:
  std::vector<Outcome> _outcomes;
};

class LocalNotificationsTest : public ::testing::Test {
 protected:
  LocalNotificationsTest() {
    engine.Log().SetStderrEnabled(false);
    // With the clock set, what is due depends on the test alone and not on the machine's time.
    engine.LocalClock().Set(kNow);
    store = &engine.SetService(PreferenceStore::Open(dir.Path() / "prefs.db", engine.Log()));
  }

  // Calling it a second time stands for the next run: the new service starts from what the earlier
  // one left in the store. References from before should not be used after that.
  LocalNotifications& Open(std::unique_ptr<NotificationBackend> backend =
                               std::make_unique<RecordedNotificationBackend>()) {
    return engine.SetService(
        std::make_unique<LocalNotifications>(engine, std::move(backend), store));
  }

  void Frame() { engine.StepFrame(1.0f / 60); }

  std::vector<std::string> Actions() {
    std::vector<std::string> actions;
    for (const Recorder::Event* event : engine.Events().OfKind("notification")) {
      // Gives entries such as "schedule 1" or "shown 1", which keeps both the order and the id of
      // every action in one list.
      actions.push_back((*event->fields)["action"].get<std::string>() + " " +
                        std::to_string((*event->fields)["id"].get<int64_t>()));
    }
    return actions;
  }

  int Warnings() {
    int count = 0;
    for (const Recorder::Event* event : engine.Events().OfKind("log")) {
      // The comparison counts as 1 or 0, so log lines of other levels add nothing.
      count += (*event->fields)["level"] == "warning";
    }
    return count;
  }

  // Declared before the engine and so destroyed after it: the store's file is closed before its
  // directory is removed.
  testing::TempDir dir;
  Engine engine;
  PreferenceStore* store = nullptr;
};

std::vector<int64_t> Ids(const std::vector<NotificationRequest>& requests) {
  std::vector<int64_t> ids;
  for (const NotificationRequest& request : requests) ids.push_back(request.id);
  return ids;
}

TEST_F(LocalNotificationsTest, PendingOnesOutlastTheRunSoonestFirstAndCancelByIdSticks) {
  {
    LocalNotifications& service = Open();
    EXPECT_EQ(service.Schedule(kNow + 300, kGift), 1);
    EXPECT_EQ(service.Schedule(kNow + 100, kOther), 2);
    EXPECT_EQ(service.Schedule(kNow + 200, kGift), 3);
    EXPECT_TRUE(service.Cancel(3));
    // The second cancel finds nothing and says so by returning false.
    EXPECT_FALSE(service.Cancel(3));
  }
  // The next run: a new service over the same preferences.
  LocalNotifications& again = Open();
  const std::vector<NotificationRequest> pending = again.Pending();
  // Of the due times +300, +100 and +200 the last was cancelled, which leaves id 2 at +100 ahead
  // of id 1 at +300.
  EXPECT_EQ(Ids(pending), (std::vector<int64_t>{2, 1}));
  EXPECT_EQ(pending[1].dueLocalSeconds, kNow + 300);
  EXPECT_EQ(pending[1].content.body, "Come back!");
  EXPECT_EQ(pending[1].content.categoryId, "gift");
  // Ids are never given twice, even after the one given last was cancelled.
  EXPECT_EQ(again.Schedule(kNow, kGift), 4);
}

TEST_F(LocalNotificationsTest, ListingAnswersInTheNextFrameWithWhatWasPendingWhenAsked) {
  LocalNotifications& service = Open();
  service.Schedule(kNow + 10, kGift);
  std::optional<std::vector<NotificationRequest>> answer;
  service.ListPending([&](std::vector<NotificationRequest> requests) { answer = requests; });
  // Scheduled after the question but before its answer, so it must be missing from the list. The
  // check that follows shows that the callback is not called from within ListPending.
  service.Schedule(kNow + 20, kOther);
  EXPECT_FALSE(answer.has_value());
  Frame();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(Ids(*answer), (std::vector<int64_t>{1}));
}

TEST_F(LocalNotificationsTest, ADueOneIsShownOnlyWhileTheAppIsInTheBackground) {
  LocalNotifications& service = Open();
  service.Schedule(kNow + 60, kGift);
  service.Schedule(kNow + 7200, kOther);
  // An hour on, id 1 is due since it was set for +60 s, while id 2 at +7200 s is not.
  engine.LocalClock().Set(kNow + 3600);
  Frame();
  EXPECT_EQ(service.Pending().size(), 2u) << "in front of the player, nothing is shown";

  engine.SendAppPause(true);
  // Two frames are needed: the first hands the request to the backend and the second takes in its
  // outcome and drops it from the list.
  Frame();
  Frame();
  EXPECT_EQ(Ids(service.Pending()), (std::vector<int64_t>{2}));
  EXPECT_EQ(Actions(), (std::vector<std::string>{"schedule 1", "schedule 2", "shown 1"}));
  // Shown is no longer pending, in the next run either.
  EXPECT_EQ(Ids(Open().Pending()), (std::vector<int64_t>{2}));
}

TEST_F(LocalNotificationsTest, OneThatCannotBeShownStaysListedUntriedAgainWithOneLogLine) {
  auto backend = std::make_unique<FailingBackend>();
  // Taken before the backend is moved into the service, which owns it from then on; the object
  // keeps its address, so the count can still be read.
  FailingBackend& failing = *backend;
  LocalNotifications& service = Open(std::move(backend));
  service.Schedule(kNow - 10, kGift);
  service.Schedule(kNow - 5, kOther);
  engine.SendAppPause(true);
  // Both requests are overdue. Five frames with retries would make up to ten shows; each is tried
  // once, and the two failures share one warning.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(failing.shows, 2);
  EXPECT_EQ(service.Pending().size(), 2u);
  EXPECT_EQ(Warnings(), 1);
}

TEST_F(LocalNotificationsTest, ACancelWhileOnItsWayWinsOverTheShow) {
  LocalNotifications& service = Open();
  service.Schedule(kNow, kGift);
  engine.SendAppPause(true);
  Frame();  // handed to the backend
  // The backend already has the request, so an outcome saying "shown" still arrives for an id that
  // is no longer pending. It must be dropped without a "shown" entry.
  service.Cancel(1);
  Frame();  // its outcome arrives
  EXPECT_EQ(Actions(), (std::vector<std::string>{"schedule 1", "cancel 1"}));
}

TEST_F(LocalNotificationsTest, AnUnreadableStoredListIsKeptAsideAndTheListStartsEmpty) {
  // Cut off in the middle of an object, so it cannot be parsed. It has to be in the store before
  // the service opens.
  store->SetString(LocalNotifications::kStoreKey, "{\"pending\": [ {\"id\": ");
  LocalNotifications& service = Open();
  EXPECT_TRUE(service.Pending().empty());
  // The raw text moves to a key of its own unchanged, so saving a new list does not destroy it.
  EXPECT_EQ(store->GetString(LocalNotifications::kStoreKey + ".unreadable"),
            "{\"pending\": [ {\"id\": ");
  EXPECT_EQ(Warnings(), 1);
}

// ---- The desktop backend on a session bus of the test's own -------------------------------

NotificationRequest Reminder(int64_t id) {
  // The escape at the end of the body is the same character that the bus log is searched for as a
  // literal below, so text outside ASCII is checked on its way too.
  return {id,
          kNow,
          {"Daily Gift", "Your daily gift is ready, let's collect now! \U0001F3C0",
           "notification.category.dailygift"}};
}

// Collects outcomes for up to 10 s of wall time.
std::vector<NotificationBackend::Outcome> AwaitOutcome(NotificationBackend& backend) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::vector<NotificationBackend::Outcome> outcomes = backend.TakeOutcomes();
    if (!outcomes.empty()) return outcomes;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

TEST(DesktopNotificationBackendTest, SendsNotifyWithTitleBodyAndCategoryToTheServer) {
  testing::PrivateSessionBus bus;
  // A machine on which the mock server cannot be started skips the test instead of failing it.
  if (!bus.StartMockNotificationServer()) GTEST_SKIP() << bus.Error();
  DesktopNotificationBackend backend("Hoopcraft");
  backend.Show(Reminder(7));
  const auto outcomes = AwaitOutcome(backend);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].shown) << outcomes[0].error;
  EXPECT_EQ(outcomes[0].id, 7);
  // Waits for the call to turn up in the log before the log is read and searched.
  ASSERT_TRUE(bus.WaitForCall("Notify")) << bus.CallLog();
  const std::string log = bus.CallLog();
  EXPECT_NE(log.find("\"Hoopcraft\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"Daily Gift\" \"Your daily gift is ready, let's collect now! 🏀\""),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\"category\": \"notification.category.dailygift\""), std::string::npos)
      << log;
}

TEST(DesktopNotificationBackendTest, WithNoSessionBusTheShowFailsAndSaysWhy) {
  testing::TempDir dir;
  // An address whose socket does not exist, so connecting fails at once instead of reaching the
  // desktop's own bus. It must be set before the backend is made.
  const std::string nowhere = "unix:path=" + (dir.Path() / "no-bus").string();
  // getenv returns null for an unset variable, from which no string may be built; an empty string
  // stands for that case and is not restored at the end.
  const std::string oldDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", nowhere.c_str(), 1);
  ::unsetenv("DISPLAY");
  DesktopNotificationBackend backend("Hoopcraft");
  backend.Show(Reminder(1));
  const auto outcomes = AwaitOutcome(backend);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0].shown);
  EXPECT_FALSE(outcomes[0].error.empty());
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  if (!oldDisplay.empty()) ::setenv("DISPLAY", oldDisplay.c_str(), 1);
}

// A server that takes the name and never answers would hold a show for 25 s: the game's frames
// go on meanwhile, and closing the game does not wait for it.
TEST(DesktopNotificationBackendTest, AServerThatNeverAnswersHoldsUpNeitherFramesNorClosing) {
  // Declared before the engine, so at the end of the test the engine closes first, with the silent
  // server still there and the show still unanswered.
  testing::PrivateSessionBus bus;
  if (!bus.StartSilentNotificationServer()) GTEST_SKIP() << bus.Error();
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  engine.LocalClock().Set(kNow);
  // The store is null here: scheduling and listing work without one.
  auto& service = engine.SetService(std::make_unique<LocalNotifications>(
      engine, std::make_unique<DesktopNotificationBackend>("Hoopcraft"), nullptr));
  service.Schedule(kNow, kGift);
  engine.SendAppPause(true);
  engine.StepFrame(1.0f / 60);
  // Only after this call has reached the server is the show known to be stuck, which gives the
  // frames below their meaning. It is also the call the backend makes ahead of Notify.
  ASSERT_TRUE(bus.WaitForCall("GetServerInformation")) << bus.CallLog();
  for (int i = 0; i < 30; ++i) engine.StepFrame(1.0f / 60);
  // Had the show run on the game's thread, the frames would have waited for its timeout and
  // its failure would be in by now.
  EXPECT_EQ(service.Pending().size(), 1u);
  EXPECT_EQ(engine.Events().OfKind("notification").size(), 1u) << "only the schedule";
}

}  // namespace
}  // namespace hoopcraft::platform
