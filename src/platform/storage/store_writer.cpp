/*
 * Turns submitted changes into SQLite transactions on one connection, either within the caller's
 * own call or on a worker thread that drains a queue. In threaded mode Submit appends under
 * _mutex, and Run moves the whole queue into a batch, passes it to Write with the lock released,
 * then advances _written, which waiting callers compare with a count of submitted changes. Write
 * opens the transaction, WriteChange wraps each change in a savepoint, and WriteRow deletes a row
 * or upserts it after setting aside an unreadable old value. Failures become messages for
 * TakeMessages, not results of Submit.
 */
#include "platform/storage/store_writer.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <limits>
#include <utility>

#include "platform/storage/stored_value.h"

namespace hoopcraft::platform {

namespace {

// Type and value are replaced together, so a key that changes from Int32 to String never pairs its
// new value with the old type name.
constexpr const char* kUpsert =
    "INSERT INTO entries(key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
// IMMEDIATE: the write lock is taken at the start, so a change never fails half-way for want
// of it.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";
// Each change of a transaction in a savepoint of its own: one that fails is undone alone.
constexpr const char* kSavepoint = "SAVEPOINT change";
constexpr const char* kUndoChange = "ROLLBACK TO change";
constexpr const char* kReleaseChange = "RELEASE change";

// Copies the key's row into set_aside unless it reads as the type ?2 (the test the loads make),
// answering each row it kept.
std::string KeepAsideSql() {
  // CASE picks the test by the type about to be written: a row already marked Bool but holding 2
  // fails IN (0, 1), so NOT makes it match and it is copied, while one holding 1 selects nothing.
  // OR IGNORE passes over a row that would break a uniqueness rule of set_aside, and RETURNING
  // answers only rows really inserted, so a skipped one raises no message.
  return fmt::format(
      "INSERT OR IGNORE INTO set_aside(key, type, value, set_aside_at) "
      "SELECT key, type, value, strftime('%Y-%m-%dT%H:%M:%SZ', 'now') FROM entries "
      "WHERE key = ?1 AND NOT (type = ?2 AND CASE ?2 "
      "WHEN '{}' THEN typeof(value) = 'integer' AND value BETWEEN {} AND {} "
      "WHEN '{}' THEN typeof(value) = 'integer' "
      "WHEN '{}' THEN typeof(value) = 'integer' AND value IN (0, 1) "
      "WHEN '{}' THEN typeof(value) = 'text' "
      "ELSE 0 END) "
      "RETURNING type, value",
      StoreValueTypeName(StoreValueType::Int32), std::numeric_limits<int32_t>::min(),
      std::numeric_limits<int32_t>::max(), StoreValueTypeName(StoreValueType::Int64),
      StoreValueTypeName(StoreValueType::Bool), StoreValueTypeName(StoreValueType::String));
}

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Leaves a statement ready for its next use whichever way the caller returns.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : _statement(statement) {}
  // The reset ends a run that stopped part-way, which could otherwise hold up the release or the
  // commit. Clearing then drops the pointers that BindText left aimed at the caller's strings.
  ~ResetOnExit() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* _statement;
};

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the characters must stay alive
// and unchanged until the statement is reset. The length is passed, so no terminating zero is
// needed.
bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8) == SQLITE_OK;
}

// For statements without result rows: SQLITE_ROW would count as failure here.
bool Step(sqlite3_stmt* statement) {
  ResetOnExit reset(statement);
  return sqlite3_step(statement) == SQLITE_DONE;
}

}  // namespace

struct StoreWriter::Statements {
  StatementHandle upsert;
  StatementHandle erase;
  StatementHandle keepAside;
  StatementHandle begin;
  StatementHandle commit;
  StatementHandle rollback;
  StatementHandle savepoint;
  StatementHandle undoChange;
  StatementHandle releaseChange;
};

// On success the writer owns `db` and closes it in its destructor; on failure the connection stays
// open and remains the caller's. The tables entries and set_aside must already exist, because
// preparing a statement checks the names in it.
std::unique_ptr<StoreWriter> StoreWriter::Create(sqlite3* db, std::string file, Mode mode,
                                                 std::chrono::milliseconds window,
                                                 std::function<void()> written,
                                                 std::string& problem) {
  auto statements = std::make_unique<Statements>();
  static const std::string keepAside = KeepAsideSql();
  const std::pair<StatementHandle*, const char*> list[] = {
      {&statements->upsert, kUpsert},
      {&statements->erase, kDelete},
      {&statements->keepAside, keepAside.c_str()},
      {&statements->begin, kBegin},
      {&statements->commit, kCommit},
      {&statements->rollback, kRollback},
      {&statements->savepoint, kSavepoint},
      {&statements->undoChange, kUndoChange},
      {&statements->releaseChange, kReleaseChange}};
  for (auto [handle, sql] : list) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    // Stored before the code is checked, so an early return finalizes whatever was prepared so
    // far.
    handle->reset(raw);
    if (code != SQLITE_OK) {
      problem = sqlite3_errmsg(db);
      return nullptr;
    }
  }
  return std::unique_ptr<StoreWriter>(new StoreWriter(db, std::move(statements), std::move(file),
                                                      mode, window, std::move(written)));
}

StoreWriter::StoreWriter(sqlite3* db, std::unique_ptr<Statements> statements, std::string file,
                         Mode mode, std::chrono::milliseconds window, std::function<void()> written)
    : _db(db),
      _statements(std::move(statements)),
      _file(std::move(file)),
      _window(window),
      _afterCommit(std::move(written)) {
  // An Inline writer leaves _thread unjoinable, and that is how Submit and the destructor tell the
  // modes apart.
  if (mode == Mode::Threaded) _thread = std::thread([this] { Run(); });
}

StoreWriter::~StoreWriter() {
  if (_thread.joinable()) {
    {
      // Set under the lock so that the worker cannot miss it between testing its condition and
      // going to sleep.
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
  }
  // Statements go before the connection: sqlite3_close_v2 puts off the real close while any of
  // them is still unfinalized.
  _statements.reset();
  sqlite3_close_v2(_db);
}

void StoreWriter::Submit(Change change) {
  // Write and WriteChange call front() on a change, so an empty one must not get past here.
  if (change.empty()) return;
  if (!_thread.joinable()) {
    // The counters stay untouched on this path, so Busy answers false and WaitUntilWritten returns
    // at once.
    Write({&change, 1}, _messages);
    return;
  }
  std::unique_lock lock(_mutex);
  const auto now = std::chrono::steady_clock::now();
  // The batch being written was queued before anything now in the queue, so its time wins;
  // otherwise the front of the queue is the oldest.
  const auto oldest = _writingSince    ? _writingSince
                      : _queue.empty() ? std::nullopt
                                       : std::optional(_queue.front().since);
  if (oldest && now - *oldest > _window) {
    // Fixed before waiting, so changes from later calls do not prolong the wait. With 7 submitted
    // and 4 written, it ends once _written reaches 7.
    const uint64_t before = _submitted;
    _changed.wait(lock, [this, before] { return _written >= before; });
  }
  _queue.push_back({std::move(change), now});
  ++_submitted;
  lock.unlock();
  _changed.notify_all();
}

bool StoreWriter::Busy() {
  std::lock_guard lock(_mutex);
  // The queue alone would not tell: it is already empty while its batch is being written.
  return _written < _submitted;
}

void StoreWriter::WaitUntilWritten() {
  std::unique_lock lock(_mutex);
  _changed.wait(lock, [this] { return _written >= _submitted; });
}

std::vector<StoreWriter::Message> StoreWriter::TakeMessages() {
  std::lock_guard lock(_mutex);
  return std::exchange(_messages, {});
}

void StoreWriter::Run() {
  std::unique_lock lock(_mutex);
  std::vector<Change> changes;
  for (;;) {
    _changed.wait(lock, [this] { return _stopping || !_queue.empty(); });
    if (_queue.empty()) return;  // stopping, with everything written
    // Whatever has queued up meanwhile goes in one transaction: one sync for all of it, so that
    // a burst of saves never queues up a sync each.
    _writingSince = _queue.front().since;
    changes.clear();
    for (Queued& queued : _queue) changes.push_back(std::move(queued.change));
    _queue.clear();
    lock.unlock();
    std::vector<Message> messages;
    Write(changes, messages);
    lock.lock();
    // Messages are handed over before _written moves, so a caller back from WaitUntilWritten finds
    // them in TakeMessages.
    for (Message& message : messages) _messages.push_back(std::move(message));
    _writingSince.reset();
    // Failed changes count too: a batch of 3 with one undone still adds 3, or waiters would never
    // wake.
    _written += changes.size();
    _changed.notify_all();
  }
}

void StoreWriter::Write(std::span<const Change> changes, std::vector<Message>& messages) {
  const std::string& first = changes.front().front().key;
  if (!Step(_statements->begin.get())) {
    messages.push_back({LogLevel::Error, fmt::format("store {}: cannot save \"{}\" ({})", _file,
                                                     first, sqlite3_errmsg(_db))});
    return;
  }
  // A failed change does not stop the others: if the second of three is undone, the first and
  // third are still committed.
  for (const Change& change : changes) WriteChange(change, messages);
  if (Step(_statements->commit.get())) {
    // Runs before Run advances _written, so whoever waits for the batch also waits for this
    // callback.
    if (_afterCommit) _afterCommit();
    return;
  }
  messages.push_back(
      {LogLevel::Error,
       fmt::format("store {}: cannot save \"{}\"{} ({}); the old "
                   "values stay",
                   _file, first,
                   changes.size() > 1 || changes[0].size() > 1 ? " and what was saved with it" : "",
                   sqlite3_errmsg(_db))});
  // A commit that failed may have left the transaction open.
  if (!sqlite3_get_autocommit(_db)) Step(_statements->rollback.get());
}

// Rows are written in order until one fails. If the second of three fails, the first is undone and
// the third is never tried.
void StoreWriter::WriteChange(const Change& change, std::vector<Message>& messages) {
  if (!Step(_statements->savepoint.get())) {
    messages.push_back({LogLevel::Error, fmt::format("store {}: cannot save \"{}\" ({})", _file,
                                                     change.front().key, sqlite3_errmsg(_db))});
    return;
  }
  for (const Row& row : change) {
    if (WriteRow(row, messages)) continue;
    // Copied now, because the statements below use the same connection and would replace its error
    // message.
    const std::string problem = sqlite3_errmsg(_db);
    Step(_statements->undoChange.get());
    // ROLLBACK TO undoes the rows but leaves the savepoint open; RELEASE removes it.
    Step(_statements->releaseChange.get());
    const std::string action = row.erase ? "delete" : "save";
    messages.push_back(
        {LogLevel::Error,
         change.size() == 1
             ? fmt::format("store {}: cannot {} \"{}\" ({})", _file, action, row.key, problem)
             : fmt::format("store {}: cannot {} \"{}\" ({}); none of the {} values saved with it "
                           "were saved, each keeps its old value",
                           _file, action, row.key, problem, change.size())});
    return;
  }
  Step(_statements->releaseChange.get());
}

bool StoreWriter::WriteRow(const Row& row, std::vector<Message>& messages) {
  if (row.erase) {
    sqlite3_stmt* erase = _statements->erase.get();
    ResetOnExit reset(erase);
    // Deleting a key that has no row also ends in SQLITE_DONE and counts as success.
    return BindText(erase, 1, row.key) && sqlite3_step(erase) == SQLITE_DONE;
  }
  // Must come before the upsert, which overwrites the old row.
  if (!KeepAsideWhatRowReplaces(row, messages)) return false;
  sqlite3_stmt* upsert = _statements->upsert.get();
  ResetOnExit reset(upsert);
  const bool bound = BindText(upsert, 1, row.key) &&
                     BindText(upsert, 2, StoreValueTypeName(row.type)) &&
                     (row.type == StoreValueType::String
                          ? BindText(upsert, 3, row.text)
                          : sqlite3_bind_int64(upsert, 3, row.integer) == SQLITE_OK);
  return bound && sqlite3_step(upsert) == SQLITE_DONE;
}

bool StoreWriter::KeepAsideWhatRowReplaces(const Row& row, std::vector<Message>& messages) {
  sqlite3_stmt* keep = _statements->keepAside.get();
  ResetOnExit reset(keep);
  if (!BindText(keep, 1, row.key) || !BindText(keep, 2, StoreValueTypeName(row.type))) return false;
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(keep)) == SQLITE_ROW) {
    const StoredValue kept = StoredValue::FromColumns(keep, 0);
    messages.push_back(
        {LogLevel::Warning,
         fmt::format("store {}: \"{}\" held {} {}, which cannot be read as {}: kept it in the "
                     "table set_aside before saving over it",
                     _file, row.key, kept.type, kept.Shown(), StoreValueTypeName(row.type))});
  }
  // A missing key or a readable old value gives no row and arrives here directly, as success.
  return code == SQLITE_DONE;
}

}  // namespace hoopcraft::platform
