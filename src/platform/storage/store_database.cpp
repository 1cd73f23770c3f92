#include "platform/storage/store_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/storage/store_file.h"
#include "platform/storage/store_flusher.h"

namespace hoopcraft::platform {

namespace fs = std::filesystem;

namespace {

// Long enough to ride out another game process's checkpoint, short enough not to hang start-up.
constexpr int kBusyTimeoutMs = 2000;
// Longest stored text quoted in a log line.
constexpr size_t kShownTextLength = 80;

constexpr const char* kCreateEntries =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
    "WITHOUT ROWID";
// Rows a save would have replaced although they could not be read: kept for the player (or a
// support person) to recover by hand. The same row is kept once.
constexpr const char* kCreateSetAside =
    "CREATE TABLE IF NOT EXISTS set_aside(key TEXT NOT NULL, type TEXT, value, "
    "set_aside_at TEXT NOT NULL, UNIQUE(key, type, value))";
constexpr const char* kSelect = "SELECT type, value FROM entries WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO entries(key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kExists = "SELECT 1 FROM entries WHERE key = ?1";
// IMMEDIATE: the write lock is taken at the start, so a transaction never fails half-way for
// want of it.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";

// Copies the key's row into set_aside unless it reads as the type ?2 (the same test as the
// loads make), answering each row it kept.
std::string KeepAsideSql() {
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

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Leaves a statement ready for its next use whichever way the caller returns.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : _statement(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* _statement;
};

// Why a connection could not be had, and whose fault it is.
enum class Fault {
  File,          // the file is unusable: it is set aside
  Circumstance,  // busy, out of memory or disk: the file is left where it is
  ReadOnly,      // the game may read the file but not write it
};

struct OpenFailure {
  std::string problem;
  Fault fault = Fault::File;
};

Fault FaultOf(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return Fault::Circumstance;
    default:
      return Fault::File;
  }
}

OpenFailure Failure(sqlite3* db, int code, std::string_view doing) {
  std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  bool damaged = (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
  std::string problem = damaged ? fmt::format("is damaged ({})", message)
                                : fmt::format("cannot be {} ({})", doing, message);
  return {std::move(problem), FaultOf(code)};
}

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8) == SQLITE_OK;
}

bool FitsType(StoreValueType type, int64_t value) {
  switch (type) {
    case StoreValueType::Int32:
      return value >= std::numeric_limits<int32_t>::min() &&
             value <= std::numeric_limits<int32_t>::max();
    case StoreValueType::Bool:
      return value == 0 || value == 1;
    default:
      return true;
  }
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string_view();
}

// A stored value as a log line shows it: numbers as they are, text quoted with anything but
// printable ASCII escaped and cut after 80 characters.
std::string ShownValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
      return fmt::format("{}", sqlite3_column_double(statement, column));
    case SQLITE_NULL:
      return "null";
    case SQLITE_BLOB:
      return fmt::format("a blob of {} bytes", sqlite3_column_bytes(statement, column));
    default:
      break;
  }
  const std::string_view text = ColumnText(statement, column);
  std::string shown = "\"";
  for (size_t i = 0; i < text.size() && i < kShownTextLength; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '"' || byte == '\\') shown += '\\';
    if (byte >= 0x20 && byte < 0x7f) {
      shown += static_cast<char>(byte);
    } else {
      shown += fmt::format("\\x{:02x}", byte);
    }
  }
  return shown + (text.size() > kShownTextLength ? "\"..." : "\"");
}

}  // namespace

struct StoreConnection {
  DatabaseHandle db;  // first: closed after every statement is finalised
  StatementHandle select;
  StatementHandle upsert;
  StatementHandle erase;
  StatementHandle exists;
  StatementHandle keepAside;
  StatementHandle begin;
  StatementHandle commit;
  StatementHandle rollback;
};

namespace {

using ConnectionHandle = std::unique_ptr<StoreConnection>;

// Either a working connection or what stopped it.
struct Attempt {
  ConnectionHandle connection;
  OpenFailure failure;
};

Attempt Failed(OpenFailure failure) {
  return {nullptr, std::move(failure)};
}

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a pragma that answers one value. The answer is text; an empty optional on failure,
// with `code` set.
std::optional<std::string> Pragma(sqlite3* db, const char* sql, int& code) {
  sqlite3_stmt* raw = nullptr;
  code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StatementHandle statement(raw);
  if (code != SQLITE_OK) return std::nullopt;
  code = sqlite3_step(raw);
  if (code == SQLITE_DONE) return std::string();
  if (code != SQLITE_ROW) return std::nullopt;
  code = SQLITE_OK;
  return std::string(ColumnText(raw, 0));
}

std::optional<OpenFailure> CheckMarks(sqlite3* db) {
  int code = SQLITE_OK;
  std::optional<std::string> id = Pragma(db, "PRAGMA application_id", code);
  if (!id) return Failure(db, code, "read");
  if (*id != std::to_string(static_cast<int32_t>(kStoreApplicationId)))
    return OpenFailure{
        fmt::format("is an SQLite database of another application (application "
                    "id {})",
                    *id)};
  std::optional<std::string> version = Pragma(db, "PRAGMA user_version", code);
  if (!version) return Failure(db, code, "read");
  if (*version != std::to_string(kStoreSchemaVersion))
    return OpenFailure{fmt::format("has table layout version {}; this game reads version {}",
                                   *version, kStoreSchemaVersion)};
  return std::nullopt;
}

std::optional<OpenFailure> CheckIntegrity(sqlite3* db) {
  int code = SQLITE_OK;
  std::optional<std::string> verdict = Pragma(db, "PRAGMA quick_check", code);
  if (!verdict) return Failure(db, code, "read");
  if (*verdict != "ok") return OpenFailure{fmt::format("is damaged (quick_check: {})", *verdict)};
  return std::nullopt;
}

std::optional<OpenFailure> Configure(sqlite3* db, const StoreOptions& options) {
  int code = SQLITE_OK;
  std::optional<std::string> mode = Pragma(db, "PRAGMA journal_mode=WAL", code);
  if (!mode) return Failure(db, code, "written");
  if (*mode != "wal")
    return OpenFailure{fmt::format("cannot keep a write-ahead log (journal mode {})", *mode)};
  const char* sync =
      options.sync == StoreSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  code = Exec(db, sync);
  if (code == SQLITE_OK) code = Exec(db, kCreateSetAside);
  if (code != SQLITE_OK) return Failure(db, code, "configured");
  return std::nullopt;
}

using StatementList = std::initializer_list<std::pair<StatementHandle*, const char*>>;

std::optional<OpenFailure> Prepare(StoreConnection& connection, StatementList statements) {
  for (auto [handle, sql] : statements) {
    sqlite3_stmt* raw = nullptr;
    int code =
        sqlite3_prepare_v3(connection.db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    handle->reset(raw);
    if (code != SQLITE_OK) return Failure(connection.db.get(), code, "read as a store");
  }
  return std::nullopt;
}

// The statements that read the key/value table: preparing them also checks that it is there.
std::optional<OpenFailure> PrepareReads(StoreConnection& connection) {
  return Prepare(connection, {{&connection.select, kSelect},
                              {&connection.upsert, kUpsert},
                              {&connection.erase, kDelete},
                              {&connection.exists, kExists}});
}

std::optional<OpenFailure> PrepareWrites(StoreConnection& connection) {
  static const std::string keepAside = KeepAsideSql();
  return Prepare(connection, {{&connection.keepAside, keepAside.c_str()},
                              {&connection.begin, kBegin},
                              {&connection.commit, kCommit},
                              {&connection.rollback, kRollback}});
}

Attempt Connect(const std::string& name, int flags) {
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  auto connection = std::make_unique<StoreConnection>();
  connection->db.reset(raw);
  if (code != SQLITE_OK) return Failed(Failure(raw, code, "opened"));
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  return {std::move(connection), {}};
}

// Whether the game may write the file; a check that fails for another reason leaves it to
// SQLite to say.
bool MayWrite(const fs::path& path) {
  if (::access(path.c_str(), W_OK) == 0) return true;
  return errno != EACCES && errno != EROFS && errno != EPERM;
}

Attempt OpenExisting(const fs::path& path, const StoreOptions& options) {
  if (!MayWrite(path)) return Failed({"cannot be written", Fault::ReadOnly});
  Attempt attempt = Connect(path.string(), SQLITE_OPEN_READWRITE);
  if (!attempt.connection) return attempt;
  StoreConnection& connection = *attempt.connection;
  sqlite3* db = connection.db.get();
  // Until the file has passed, nothing may write to it, not even the checkpoint on close:
  // a file that fails is set aside as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::optional<OpenFailure> failure = CheckMarks(db);
  if (!failure) failure = CheckIntegrity(db);
  if (!failure) failure = PrepareReads(connection);
  if (!failure && sqlite3_db_readonly(db, "main") == 1)
    failure = OpenFailure{"cannot be written", Fault::ReadOnly};
  if (!failure) failure = Configure(db, options);
  if (!failure) failure = PrepareWrites(connection);
  if (failure) return Failed(std::move(*failure));
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return attempt;
}

// A store in memory with the same tables, empty or a copy of `source`.
Attempt CreateInMemory(sqlite3* source = nullptr) {
  Attempt attempt = Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!attempt.connection) return attempt;
  sqlite3* db = attempt.connection->db.get();
  int code = SQLITE_OK;
  if (source != nullptr) {
    sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main");
    if (backup == nullptr) return Failed(Failure(db, sqlite3_errcode(db), "copied"));
    code = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE) return Failed(Failure(source, code, "copied"));
    code = SQLITE_OK;
  } else {
    code = Exec(db, kCreateEntries);
  }
  if (code == SQLITE_OK) code = Exec(db, kCreateSetAside);
  if (code != SQLITE_OK) return Failed(Failure(db, code, "created"));
  std::optional<OpenFailure> failure = PrepareReads(*attempt.connection);
  if (!failure) failure = PrepareWrites(*attempt.connection);
  if (failure) return Failed(std::move(*failure));
  return attempt;
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// Reads a file the game may not write into memory and leaves it as it was found. Reading a
// write-ahead-log database makes SQLite create its -shm (and an empty -wal) with the file's own
// read-only permissions, which would stop a later game from writing the file once the player
// has made it writable again: whichever of them this made go again.
Attempt CopyReadOnly(const StoreFile& file) {
  const fs::path shm = file.Companion("-shm");
  const fs::path wal = file.Companion("-wal");
  std::error_code error;
  const bool hadShm = fs::exists(fs::symlink_status(shm, error));
  const bool hadWal = fs::exists(fs::symlink_status(wal, error));
  Attempt copy;
  {
    Attempt source = Connect(file.Path().string(), SQLITE_OPEN_READONLY);
    std::optional<OpenFailure> failure;
    if (!source.connection) failure = std::move(source.failure);
    if (!failure) failure = CheckMarks(source.connection->db.get());
    if (!failure) failure = CheckIntegrity(source.connection->db.get());
    copy = failure ? Failed(std::move(*failure)) : CreateInMemory(source.connection->db.get());
  }
  if (!hadShm) RemoveQuietly(shm);
  if (!hadWal && fs::file_size(wal, error) == 0) RemoveQuietly(wal);
  return copy;
}

std::string SchemaScript() {
  return fmt::format("BEGIN; PRAGMA application_id={}; PRAGMA user_version={}; {}; {}; COMMIT;",
                     static_cast<int32_t>(kStoreApplicationId), kStoreSchemaVersion, kCreateEntries,
                     kCreateSetAside);
}

// Builds the new file under a scratch name and links it into place only once it is complete,
// so that a crash while creating never leaves a half-made file that the next start would have
// to set aside.
std::optional<OpenFailure> BuildFile(const fs::path& scratch) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    RemoveQuietly(fs::path(scratch.string() + suffix));
  Attempt attempt = Connect(scratch.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!attempt.connection) return attempt.failure;
  int code = Exec(attempt.connection->db.get(), SchemaScript().c_str());
  if (code != SQLITE_OK) return Failure(attempt.connection->db.get(), code, "created");
  return std::nullopt;
}

// Links rather than renames: a store another game process created meanwhile is not replaced.
std::optional<OpenFailure> Publish(const fs::path& scratch, const StoreFile& file) {
  if (::link(scratch.c_str(), file.Path().c_str()) == 0 || errno == EEXIST) {
    RemoveQuietly(scratch);
  } else {
    std::error_code error;
    fs::rename(scratch, file.Path(), error);
    if (error) return OpenFailure{fmt::format("cannot be created ({})", error.message())};
  }
  file.SyncDirectory();
  return std::nullopt;
}

Attempt CreateFresh(const StoreFile& file, const StoreOptions& options) {
  std::error_code error;
  fs::path directory = file.Path().parent_path();
  if (!directory.empty()) fs::create_directories(directory, error);
  if (error) return Failed({fmt::format("cannot be created ({})", error.message())});
  fs::path scratch = file.Path().string() + ".new";
  std::optional<OpenFailure> failure = BuildFile(scratch);
  if (!failure) failure = Publish(scratch, file);
  if (failure) {
    RemoveQuietly(scratch);
    return Failed(std::move(*failure));
  }
  return OpenExisting(file.Path(), options);
}

constexpr std::string_view kNotPersisting =
    "using an in-memory store: progress can't be saved (saves will not persist after the game "
    "ends)";

// Moves an unusable file out of the way. Empty when it could not be moved (logged).
std::optional<fs::path> SetAside(const StoreFile& file, std::string_view problem,
                                 std::string_view tag, Logger& log) {
  std::error_code error;
  fs::path aside = file.MoveAside(tag, error);
  if (error) {
    log.Error("store {} {}, and it cannot be moved aside ({}); it is left untouched, {}",
              file.Path().string(), problem, error.message(), kNotPersisting);
    return std::nullopt;
  }
  log.Warning("store {} {}: moved it to {} and started a fresh store", file.Path().string(),
              problem, aside.string());
  return aside;
}

}  // namespace

std::string_view StoreValueTypeName(StoreValueType type) {
  switch (type) {
    case StoreValueType::Int32:
      return "int32";
    case StoreValueType::Int64:
      return "int64";
    case StoreValueType::Bool:
      return "bool";
    case StoreValueType::String:
      return "string";
  }
  return "unknown";
}

StoreDatabase::StoreDatabase(fs::path file, Logger& log,
                             std::unique_ptr<StoreConnection> connection, bool persistent,
                             std::optional<fs::path> setAside)
    : _file(std::move(file)),
      _log(log),
      _connection(std::move(connection)),
      _persistent(persistent),
      _setAside(std::move(setAside)) {}

StoreDatabase::~StoreDatabase() = default;

std::unique_ptr<StoreDatabase> StoreDatabase::InMemory(const fs::path& file, Logger& log,
                                                       std::optional<fs::path> setAside) {
  Attempt attempt = CreateInMemory();
  if (!attempt.connection)
    log.Error("store {}: not even an in-memory store can be made ({}); nothing will be saved",
              file.string(), attempt.failure.problem);
  return std::unique_ptr<StoreDatabase>(
      new StoreDatabase(file, log, std::move(attempt.connection), false, std::move(setAside)));
}

void StoreDatabase::StartFlusher(const StoreOptions& options) {
  _flushWindow = options.flushWindow;
  if (options.sync != StoreSync::Background) return;
  sqlite3* db = _connection->db.get();
  std::string problem;
  _flusher = StoreFlusher::Start(_file, problem);
  if (_flusher) {
    // The flusher's checkpoints keep the log short; one made by a commit would stall the game.
    sqlite3_wal_autocheckpoint(db, 0);
    return;
  }
  _log.Warning("store {}: cannot flush saves in the background ({}); each save waits for the disk",
               _file.string(), problem);
  Exec(db, "PRAGMA synchronous=FULL");
}

std::unique_ptr<StoreDatabase> StoreDatabase::Open(const fs::path& path, Logger& log,
                                                   const StoreOptions& options) {
  StoreFile file(path);
  StoreFile::Examination examination = file.Examine(kStoreApplicationId);
  if (examination.state == StoreFile::State::Ours) {
    Attempt attempt = OpenExisting(path, options);
    if (attempt.connection) {
      std::unique_ptr<StoreDatabase> store(
          new StoreDatabase(path, log, std::move(attempt.connection), true, std::nullopt));
      store->StartFlusher(options);
      return store;
    }
    if (attempt.failure.fault == Fault::ReadOnly) {
      Attempt copy = CopyReadOnly(file);
      if (copy.connection) {
        log.Warning(
            "store {} is read-only: the game plays on from a copy in memory and leaves the file "
            "as it is; progress can't be saved",
            path.string());
        return std::unique_ptr<StoreDatabase>(
            new StoreDatabase(path, log, std::move(copy.connection), false, std::nullopt));
      }
      attempt.failure = std::move(copy.failure);
    }
    if (attempt.failure.fault != Fault::File) {
      log.Error("store {} {}; it is left untouched, {}", path.string(), attempt.failure.problem,
                kNotPersisting);
      return InMemory(path, log, std::nullopt);
    }
    examination = {StoreFile::State::Unusable, std::move(attempt.failure.problem)};
  }
  std::optional<fs::path> aside;
  if (examination.state == StoreFile::State::Unusable) {
    aside = SetAside(file, examination.problem, "corrupt", log);
    if (!aside) return InMemory(path, log, std::nullopt);
  } else if (file.HasCompanions()) {
    // A log left without its database would be replayed into the new one: keep it apart.
    aside = SetAside(file, "is missing but its -wal/-shm files are there", "orphan", log);
    if (!aside) return InMemory(path, log, std::nullopt);
  }
  Attempt created = CreateFresh(file, options);
  if (!created.connection) {
    log.Error("store {} {}; {}", path.string(), created.failure.problem, kNotPersisting);
    return InMemory(path, log, std::move(aside));
  }
  std::unique_ptr<StoreDatabase> store(
      new StoreDatabase(path, log, std::move(created.connection), true, std::move(aside)));
  store->StartFlusher(options);
  return store;
}

// ---- Reads ---------------------------------------------------------------------------------

bool StoreDatabase::Seek(std::string_view key) {
  sqlite3_stmt* select = _connection->select.get();
  if (!BindText(select, 1, key)) {
    ReportFailure("read", key);
    return false;
  }
  int code = sqlite3_step(select);
  if (code == SQLITE_ROW) return true;
  if (code != SQLITE_DONE) ReportFailure("read", key);
  return false;
}

bool StoreDatabase::TypeMatches(std::string_view key, StoreValueType asked) {
  sqlite3_stmt* select = _connection->select.get();
  std::string_view stored = ColumnText(select, 0);
  if (stored == StoreValueTypeName(asked)) return true;
  _log.Warning(
      "store {}: \"{}\" was saved as {} but is read as {} (it holds {}); the default is used, "
      "and the stored value is kept aside before a save replaces it",
      _file.string(), key, stored, StoreValueTypeName(asked), ShownValue(select, 1));
  return false;
}

std::optional<int64_t> StoreDatabase::LoadInteger(std::string_view key, StoreValueType asked) {
  if (!_connection) return std::nullopt;
  sqlite3_stmt* select = _connection->select.get();
  ResetOnExit reset(select);
  if (!Seek(key) || !TypeMatches(key, asked)) return std::nullopt;
  int64_t value = sqlite3_column_int64(select, 1);
  if (sqlite3_column_type(select, 1) == SQLITE_INTEGER && FitsType(asked, value)) return value;
  _log.Warning(
      "store {}: \"{}\" holds a damaged {} value ({}); the default is used, and the stored "
      "value is kept aside before a save replaces it",
      _file.string(), key, StoreValueTypeName(asked), ShownValue(select, 1));
  return std::nullopt;
}

std::optional<std::string> StoreDatabase::LoadString(std::string_view key) {
  if (!_connection) return std::nullopt;
  sqlite3_stmt* select = _connection->select.get();
  ResetOnExit reset(select);
  if (!Seek(key) || !TypeMatches(key, StoreValueType::String)) return std::nullopt;
  if (sqlite3_column_type(select, 1) == SQLITE_TEXT) return std::string(ColumnText(select, 1));
  _log.Warning(
      "store {}: \"{}\" holds a damaged string value ({}); the default is used, and the stored "
      "value is kept aside before a save replaces it",
      _file.string(), key, ShownValue(select, 1));
  return std::nullopt;
}

bool StoreDatabase::HasKey(std::string_view key) {
  if (!_connection) return false;
  sqlite3_stmt* exists = _connection->exists.get();
  ResetOnExit reset(exists);
  if (!BindText(exists, 1, key)) {
    ReportFailure("read", key);
    return false;
  }
  int code = sqlite3_step(exists);
  if (code != SQLITE_ROW && code != SQLITE_DONE) ReportFailure("read", key);
  return code == SQLITE_ROW;
}

std::optional<StoreValueType> StoreDatabase::TypeOf(std::string_view key) {
  if (!_connection) return std::nullopt;
  sqlite3_stmt* select = _connection->select.get();
  ResetOnExit reset(select);
  if (!Seek(key)) return std::nullopt;
  const std::string_view stored = ColumnText(select, 0);
  for (StoreValueType type : {StoreValueType::Int32, StoreValueType::Int64, StoreValueType::Bool,
                              StoreValueType::String}) {
    if (stored == StoreValueTypeName(type)) return type;
  }
  return std::nullopt;
}

// ---- Writes --------------------------------------------------------------------------------

bool StoreDatabase::Write(std::span<const Row> rows) {
  if (!_connection) return false;
  if (rows.empty()) return true;
  if (_flusher) _flusher->WaitForOlderThan(_flushWindow);
  const bool written = WriteInTransaction(rows);
  if (_flusher) {
    if (written) _flusher->Request();
    ReportFlushFailure();
  }
  return written;
}

bool StoreDatabase::WriteInTransaction(std::span<const Row> rows) {
  if (!Step(_connection->begin.get())) {
    ReportFailure("save", rows.front().key);
    return false;
  }
  for (const Row& row : rows) {
    if (KeepAsideWhatRowReplaces(row) && WriteRow(row)) continue;
    const std::string problem = sqlite3_errmsg(_connection->db.get());
    Step(_connection->rollback.get());
    if (rows.size() == 1) {
      _log.Error("store {}: cannot save \"{}\" ({})", _file.string(), row.key, problem);
    } else {
      _log.Error(
          "store {}: cannot save \"{}\" ({}); none of the {} values saved with it were saved, "
          "each keeps its old value",
          _file.string(), row.key, problem, rows.size());
    }
    return false;
  }
  if (Step(_connection->commit.get())) return true;
  _log.Error("store {}: cannot save \"{}\"{} ({}); the old values stay", _file.string(),
             rows.front().key, rows.size() > 1 ? fmt::format(" and {} more", rows.size() - 1) : "",
             sqlite3_errmsg(_connection->db.get()));
  // A commit that failed may have left the transaction open.
  if (!sqlite3_get_autocommit(_connection->db.get())) Step(_connection->rollback.get());
  return false;
}

bool StoreDatabase::WriteRow(const Row& row) {
  sqlite3_stmt* upsert = _connection->upsert.get();
  ResetOnExit reset(upsert);
  bool bound = BindText(upsert, 1, row.key) && BindText(upsert, 2, StoreValueTypeName(row.type)) &&
               (row.type == StoreValueType::String
                    ? BindText(upsert, 3, row.text)
                    : sqlite3_bind_int64(upsert, 3, row.integer) == SQLITE_OK);
  return bound && sqlite3_step(upsert) == SQLITE_DONE;
}

bool StoreDatabase::KeepAsideWhatRowReplaces(const Row& row) {
  sqlite3_stmt* keep = _connection->keepAside.get();
  ResetOnExit reset(keep);
  if (!BindText(keep, 1, row.key) || !BindText(keep, 2, StoreValueTypeName(row.type))) return false;
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(keep)) == SQLITE_ROW) {
    _log.Warning(
        "store {}: \"{}\" held {} {}, which cannot be read as {}: kept it in the table "
        "set_aside before saving over it",
        _file.string(), row.key, ColumnText(keep, 0), ShownValue(keep, 1),
        StoreValueTypeName(row.type));
  }
  return code == SQLITE_DONE;
}

void StoreDatabase::DeleteKey(std::string_view key) {
  if (!_connection) return;
  if (_flusher) _flusher->WaitForOlderThan(_flushWindow);
  sqlite3_stmt* erase = _connection->erase.get();
  ResetOnExit reset(erase);
  if (!BindText(erase, 1, key) || sqlite3_step(erase) != SQLITE_DONE) {
    ReportFailure("delete", key);
    return;
  }
  if (_flusher) _flusher->Request();
}

void StoreDatabase::WaitForDisk() {
  if (!_flusher) return;
  _flusher->WaitUntilFlushed();
  ReportFlushFailure();
}

bool StoreDatabase::Step(sqlite3_stmt* statement) {
  ResetOnExit reset(statement);
  return sqlite3_step(statement) == SQLITE_DONE;
}

void StoreDatabase::ReportFailure(std::string_view action, std::string_view key) {
  _log.Error("store {}: cannot {} \"{}\" ({})", _file.string(), action, key,
             sqlite3_errmsg(_connection->db.get()));
}

void StoreDatabase::ReportFlushFailure() {
  if (std::optional<std::string> failure = _flusher->TakeFailure()) {
    _log.Error("store {}: {}; the newest saves may not survive a power cut", _file.string(),
               *failure);
  }
}

}  // namespace hoopcraft::platform
