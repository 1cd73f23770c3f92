/*
 * Keeps reminders sorted by due time, saves the list after each change, and hands due ones to a
 * backend while the app is in the background. Each frame takes the backend's outcomes first, then
 * answers listings, then shows what is due, so an outcome is seen in a later frame than its show.
 * A reminder leaves the list when it is cancelled or reported shown; until then two id sets keep
 * it from being handed over twice in a run.
 */
#include "platform/services/local_notifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/storage/preference_store.h"

namespace hoopcraft::platform {
namespace {

using nlohmann::json;

// The id breaks ties, so reminders due in the same second keep the order they were scheduled in:
// (100, id 2) comes before (100, id 5).
bool Sooner(const NotificationRequest& a, const NotificationRequest& b) {
  return a.dueLocalSeconds != b.dueLocalSeconds ? a.dueLocalSeconds < b.dueLocalSeconds
                                                : a.id < b.id;
}

json ToJson(const NotificationRequest& request) {
  return {{"id", request.id},
          {"due", request.dueLocalSeconds},
          {"title", request.content.title},
          {"body", request.content.body},
          {"category", request.content.categoryId}};
}

// A missing or mistyped field throws a json::exception, which Load catches for the list as a
// whole.
NotificationRequest FromJson(const json& entry) {
  NotificationRequest request;
  request.id = entry.at("id").get<int64_t>();
  request.dueLocalSeconds = entry.at("due").get<int64_t>();
  request.content.title = entry.at("title").get<std::string>();
  request.content.body = entry.at("body").get<std::string>();
  request.content.categoryId = entry.at("category").get<std::string>();
  return request;
}

}  // namespace

LocalNotifications::LocalNotifications(Engine& engine, std::unique_ptr<NotificationBackend> backend,
                                       PreferenceStore* store)
    : _engine(engine), _backend(std::move(backend)), _store(store) {
  Load();
  _frame = engine.Phase(FramePhase::Input).Observe([this] { OnFrame(); });
  _appPause = engine.AppPauseChanged().Observe([this](bool paused) { _inBackground = paused; });
}

LocalNotifications::~LocalNotifications() = default;

void LocalNotifications::Initialize() {
  if (_initialized) return;
  _initialized = true;
  _engine.Log().Info("local notifications started ({}, {} pending)", _backend->Name(),
                     _pending.size());
}

int64_t LocalNotifications::Schedule(int64_t dueLocalSeconds, NotificationContent content) {
  // The id is used up before Save, so the stored nextId is already past it and a later run does
  // not give it out again.
  NotificationRequest request{_nextId++, dueLocalSeconds, std::move(content)};
  // Inserting at the sorted place keeps the order ShowDue needs to stop early.
  _pending.insert(std::upper_bound(_pending.begin(), _pending.end(), request, Sooner), request);
  Save();
  Record("schedule", request);
  return request.id;
}

void LocalNotifications::ListPending(ListCallback callback) {
  // The list is copied now, so changes made before the next frame do not show in this answer.
  _listings.emplace_back(_pending, std::move(callback));
}

bool LocalNotifications::Cancel(int64_t id) {
  const auto found = std::find_if(_pending.begin(), _pending.end(),
                                  [id](const NotificationRequest& each) { return each.id == id; });
  if (found == _pending.end()) return false;
  // Copied because erase ends the life of the element, and Record still needs it. A reminder
  // already handed to the backend is not called back; TakeOutcomes later skips its outcome.
  const NotificationRequest request = *found;
  _pending.erase(found);
  Save();
  Record("cancel", request);
  return true;
}

std::vector<NotificationRequest> LocalNotifications::Pending() const {
  return _pending;
}

// ---- Each frame --------------------------------------------------------------------------

void LocalNotifications::OnFrame() {
  TakeOutcomes();
  AnswerListings();
  if (_inBackground) ShowDue();
}

void LocalNotifications::AnswerListings() {
  // A callback may list again; that answer waits for the next frame.
  auto listings = std::exchange(_listings, {});
  for (auto& [requests, callback] : listings) callback(std::move(requests));
}

void LocalNotifications::ShowDue() {
  if (_pending.empty()) return;
  const int64_t now = _engine.LocalClock().NowLocalSeconds();
  for (const NotificationRequest& request : _pending) {
    // The list is sorted, so the first one not yet due ends the search. With now at 500 and dues
    // of 400, 500 and 501, the first two are handed over.
    if (request.dueLocalSeconds > now) break;
    // A reminder stays in the list until its outcome comes; without this check it would be shown
    // again every frame.
    if (_inFlight.contains(request.id) || _notShown.contains(request.id)) continue;
    _inFlight.insert(request.id);
    _backend->Show(request);
  }
}

void LocalNotifications::TakeOutcomes() {
  for (const NotificationBackend::Outcome& outcome : _backend->TakeOutcomes()) {
    // Done before the lookup, so that the id of a cancelled reminder leaves the set too.
    _inFlight.erase(outcome.id);
    const auto found =
        std::find_if(_pending.begin(), _pending.end(),
                     [&outcome](const NotificationRequest& each) { return each.id == outcome.id; });
    // Cancelled while it was on its way.
    if (found == _pending.end()) continue;
    if (outcome.shown) {
      const NotificationRequest shown = *found;
      _pending.erase(found);
      Save();
      Record("shown", shown);
      continue;
    }
    // The reminder stays in the list and in the store, while this set lasts only for the run, so a
    // later run tries it again.
    _notShown.insert(outcome.id);
    _engine.Events().Record("notification",
                            {{"action", "failed"}, {"id", outcome.id}, {"error", outcome.error}});
    // Each failure is recorded above, but only the first is logged.
    if (!_failureLogged) {
      _failureLogged = true;
      _engine.Log().Warning(
          "notifications: \"{}\" could not be shown ({}); it stays pending, and so do the "
          "others that cannot be shown in this run",
          found->content.title, outcome.error);
    }
  }
}

// ---- Keeping them --------------------------------------------------------------------------

void LocalNotifications::Load() {
  if (_store == nullptr || !_store->HasKey(kStoreKey)) return;
  const std::string text = _store->GetString(kStoreKey).value_or("");
  try {
    const json stored = json::parse(text);
    // Filled apart from the members, so an entry that throws halfway leaves the service with its
    // empty list and first id.
    std::vector<NotificationRequest> pending;
    for (const json& entry : stored.at("pending")) pending.push_back(FromJson(entry));
    std::sort(pending.begin(), pending.end(), Sooner);
    int64_t nextId = stored.at("nextId").get<int64_t>();
    // No new id may match a pending one: a stored nextId of 3 beside an entry with id 7 becomes 8.
    for (const NotificationRequest& each : pending) nextId = std::max(nextId, each.id + 1);
    _pending = std::move(pending);
    _nextId = nextId;
  } catch (const json::exception& error) {
    // Kept aside rather than overwritten by the next schedule.
    const std::string aside = kStoreKey + ".unreadable";
    // The copy is written before the key is deleted, so the text is held under one key or the
    // other throughout.
    _store->SetString(aside, text);
    _store->DeleteKey(kStoreKey);
    _engine.Log().Warning(
        "notifications: the pending list in the preferences cannot be read ({}); it is kept "
        "under \"{}\" and the list starts empty",
        error.what(), aside);
  }
}

// Writes the whole list anew, with nextId beside it, so each change to the list must be followed
// by a call.
void LocalNotifications::Save() {
  if (_store == nullptr) return;
  json pending = json::array();
  for (const NotificationRequest& request : _pending) pending.push_back(ToJson(request));
  const json stored = {{"nextId", _nextId}, {"pending", std::move(pending)}};
  _store->SetString(kStoreKey, stored.dump());
}

void LocalNotifications::Record(const std::string& action, const NotificationRequest& request) {
  json fields = ToJson(request);
  fields["action"] = action;
  _engine.Events().Record("notification", fields);
}

}  // namespace hoopcraft::platform
