#include "platform/storage/store_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/storage/store_file.h"

namespace hoopcraft::platform {

namespace fs = std::filesystem;

namespace {

// Long enough to ride out another game process's checkpoint, short enough not to hang start-up.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateSchema =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* kSelect = "SELECT type, value FROM entries WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO entries(key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kExists = "SELECT 1 FROM entries WHERE key = ?1";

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

// Why a connection could not be had. `fileAtFault` is false for conditions that say nothing
// about the file (busy, out of memory or disk): such a file is left where it is.
struct OpenFailure {
  std::string problem;
  bool fileAtFault = true;
};

bool BlamesFile(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return false;
    default:
      return true;
  }
}

OpenFailure Failure(sqlite3* db, int code, std::string_view doing) {
  std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  bool damaged = (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
  std::string problem = damaged ? fmt::format("is damaged ({})", message)
                                : fmt::format("cannot be {} ({})", doing, message);
  return {std::move(problem), BlamesFile(code)};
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

}  // namespace

struct StoreConnection {
  DatabaseHandle db;
  StatementHandle select;
  StatementHandle upsert;
  StatementHandle erase;
  StatementHandle exists;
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
  if (code != SQLITE_OK) return Failure(db, code, "configured");
  return std::nullopt;
}

std::optional<OpenFailure> Prepare(StoreConnection& connection) {
  std::pair<StatementHandle*, const char*> statements[] = {{&connection.select, kSelect},
                                                           {&connection.upsert, kUpsert},
                                                           {&connection.erase, kDelete},
                                                           {&connection.exists, kExists}};
  for (auto [handle, sql] : statements) {
    sqlite3_stmt* raw = nullptr;
    int code =
        sqlite3_prepare_v3(connection.db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    handle->reset(raw);
    if (code != SQLITE_OK) return Failure(connection.db.get(), code, "read as a store");
  }
  return std::nullopt;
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

Attempt OpenExisting(const fs::path& path, const StoreOptions& options) {
  Attempt attempt = Connect(path.string(), SQLITE_OPEN_READWRITE);
  if (!attempt.connection) return attempt;
  sqlite3* db = attempt.connection->db.get();
  // Until the file has passed, nothing may write to it, not even the checkpoint on close:
  // a file that fails is set aside as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::optional<OpenFailure> failure = CheckMarks(db);
  if (!failure) failure = CheckIntegrity(db);
  if (!failure) failure = Prepare(*attempt.connection);
  if (!failure && sqlite3_db_readonly(db, "main") == 1)
    failure = OpenFailure{"cannot be written (it is read-only)"};
  if (!failure) failure = Configure(db, options);
  if (failure) return Failed(std::move(*failure));
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return attempt;
}

std::string SchemaScript() {
  return fmt::format("BEGIN; PRAGMA application_id={}; PRAGMA user_version={}; {}; COMMIT;",
                     static_cast<int32_t>(kStoreApplicationId), kStoreSchemaVersion, kCreateSchema);
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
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

Attempt CreateInMemory() {
  Attempt attempt = Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!attempt.connection) return attempt;
  int code = Exec(attempt.connection->db.get(), kCreateSchema);
  if (code != SQLITE_OK) return Failed(Failure(attempt.connection->db.get(), code, "created"));
  if (std::optional<OpenFailure> failure = Prepare(*attempt.connection))
    return Failed(std::move(*failure));
  return attempt;
}

constexpr std::string_view kNotPersisting =
    "using an in-memory store: saves will not persist after the game ends";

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

std::unique_ptr<StoreDatabase> StoreDatabase::Open(const fs::path& path, Logger& log,
                                                   const StoreOptions& options) {
  StoreFile file(path);
  StoreFile::Examination examination = file.Examine(kStoreApplicationId);
  if (examination.state == StoreFile::State::Ours) {
    Attempt attempt = OpenExisting(path, options);
    if (attempt.connection)
      return std::unique_ptr<StoreDatabase>(
          new StoreDatabase(path, log, std::move(attempt.connection), true, std::nullopt));
    if (!attempt.failure.fileAtFault) {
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
  return std::unique_ptr<StoreDatabase>(
      new StoreDatabase(path, log, std::move(created.connection), true, std::move(aside)));
}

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
  _log.Warning("store {}: \"{}\" was saved as {} but is read as {}; the default is used",
               _file.string(), key, stored, StoreValueTypeName(asked));
  return false;
}

std::optional<int64_t> StoreDatabase::LoadInteger(std::string_view key, StoreValueType asked) {
  if (!_connection) return std::nullopt;
  sqlite3_stmt* select = _connection->select.get();
  ResetOnExit reset(select);
  if (!Seek(key) || !TypeMatches(key, asked)) return std::nullopt;
  int64_t value = sqlite3_column_int64(select, 1);
  if (sqlite3_column_type(select, 1) == SQLITE_INTEGER && FitsType(asked, value)) return value;
  _log.Warning("store {}: \"{}\" holds a damaged {} value; the default is used", _file.string(),
               key, StoreValueTypeName(asked));
  return std::nullopt;
}

std::optional<std::string> StoreDatabase::LoadString(std::string_view key) {
  if (!_connection) return std::nullopt;
  sqlite3_stmt* select = _connection->select.get();
  ResetOnExit reset(select);
  if (!Seek(key) || !TypeMatches(key, StoreValueType::String)) return std::nullopt;
  if (sqlite3_column_type(select, 1) == SQLITE_TEXT) return std::string(ColumnText(select, 1));
  _log.Warning("store {}: \"{}\" holds a damaged string value; the default is used", _file.string(),
               key);
  return std::nullopt;
}

void StoreDatabase::Write(std::string_view key, StoreValueType type, int64_t integer,
                          std::string_view text) {
  if (!_connection) return;
  sqlite3_stmt* upsert = _connection->upsert.get();
  ResetOnExit reset(upsert);
  bool bound =
      BindText(upsert, 1, key) && BindText(upsert, 2, StoreValueTypeName(type)) &&
      (type == StoreValueType::String ? BindText(upsert, 3, text)
                                      : sqlite3_bind_int64(upsert, 3, integer) == SQLITE_OK);
  if (!bound || sqlite3_step(upsert) != SQLITE_DONE) ReportFailure("save", key);
}

void StoreDatabase::SaveInteger(std::string_view key, StoreValueType type, int64_t value) {
  Write(key, type, value, {});
}

void StoreDatabase::SaveString(std::string_view key, std::string_view value) {
  Write(key, StoreValueType::String, 0, value);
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

void StoreDatabase::DeleteKey(std::string_view key) {
  if (!_connection) return;
  sqlite3_stmt* erase = _connection->erase.get();
  ResetOnExit reset(erase);
  if (!BindText(erase, 1, key) || sqlite3_step(erase) != SQLITE_DONE) ReportFailure("delete", key);
}

void StoreDatabase::ReportFailure(std::string_view action, std::string_view key) {
  _log.Error("store {}: cannot {} \"{}\" ({})", _file.string(), action, key,
             sqlite3_errmsg(_connection->db.get()));
}

}  // namespace hoopcraft::platform
