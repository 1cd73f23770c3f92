#include "platform/storage/store_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "platform/storage/store_file.h"
#include "platform/storage/store_writer.h"

namespace hoopcraft::platform {

namespace fs = std::filesystem;

namespace {

// Long enough to ride out another game process's checkpoint, short enough not to hang start-up.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateEntries =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
    "WITHOUT ROWID";
// Rows a save would have replaced although they could not be read: kept for the player (or a
// support person) to recover by hand. The same row is kept once.
constexpr const char* kCreateSetAside =
    "CREATE TABLE IF NOT EXISTS set_aside(key TEXT NOT NULL, type TEXT, value, "
    "set_aside_at TEXT NOT NULL, UNIQUE(key, type, value))";
constexpr const char* kSelectAll = "SELECT key, type, value FROM entries";

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Why a file could not be used, and whose fault it is.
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

// A connection to a file that passed, and everything it holds; or what stopped it.
struct Attempt {
  DatabaseHandle db;
  StoreDatabase::Values values;
  OpenFailure failure;
};

Attempt Failed(OpenFailure failure) {
  return {nullptr, {}, std::move(failure)};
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
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
  return std::string(text ? text : "");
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

// Every row of the key/value table; reading it also checks that the table is there.
std::optional<OpenFailure> ReadAll(sqlite3* db, StoreDatabase::Values& values) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr);
  StatementHandle select(raw);
  if (code != SQLITE_OK) return Failure(db, code, "read as a store");
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (key != nullptr) values[key] = StoredValue::FromColumns(raw, 1);
  }
  if (code != SQLITE_DONE) return Failure(db, code, "read");
  return std::nullopt;
}

// Every save is flushed to the disk before its transaction counts as written: the writer's
// thread waits for the disk, never the game's.
std::optional<OpenFailure> Configure(sqlite3* db) {
  int code = SQLITE_OK;
  std::optional<std::string> mode = Pragma(db, "PRAGMA journal_mode=WAL", code);
  if (!mode) return Failure(db, code, "written");
  if (*mode != "wal")
    return OpenFailure{fmt::format("cannot keep a write-ahead log (journal mode {})", *mode)};
  code = Exec(db, "PRAGMA synchronous=FULL");
  if (code == SQLITE_OK) code = Exec(db, kCreateSetAside);
  if (code != SQLITE_OK) return Failure(db, code, "configured");
  return std::nullopt;
}

Attempt Connect(const std::string& name, int flags) {
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  DatabaseHandle db(raw);
  if (code != SQLITE_OK) return Failed(Failure(raw, code, "opened"));
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  return {std::move(db), {}, {}};
}

// Whether the game may write the file; a check that fails for another reason leaves it to
// SQLite to say.
bool MayWrite(const fs::path& path) {
  if (::access(path.c_str(), W_OK) == 0) return true;
  return errno != EACCES && errno != EROFS && errno != EPERM;
}

Attempt OpenExisting(const fs::path& path) {
  if (!MayWrite(path)) return Failed({"cannot be written", Fault::ReadOnly});
  Attempt attempt = Connect(path.string(), SQLITE_OPEN_READWRITE);
  if (!attempt.db) return attempt;
  sqlite3* db = attempt.db.get();
  // Until the file has passed, nothing may write to it, not even the checkpoint on close:
  // a file that fails is set aside as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::optional<OpenFailure> failure = CheckMarks(db);
  if (!failure) failure = CheckIntegrity(db);
  if (!failure) failure = ReadAll(db, attempt.values);
  if (!failure && sqlite3_db_readonly(db, "main") == 1)
    failure = OpenFailure{"cannot be written", Fault::ReadOnly};
  if (!failure) failure = Configure(db);
  if (failure) return Failed(std::move(*failure));
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return attempt;
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Reads a file the game may not write and leaves it as it was found. Reading a
// write-ahead-log database makes SQLite create its -shm (and an empty -wal) with the file's own
// read-only permissions, which would stop a later game from writing the file once the player
// has made it writable again: whichever of them this made go again.
Attempt ReadReadOnly(const StoreFile& file) {
  const fs::path shm = file.Companion("-shm");
  const fs::path wal = file.Companion("-wal");
  const bool hadShm = Exists(shm);
  const bool hadWal = Exists(wal);
  Attempt attempt = Connect(file.Path().string(), SQLITE_OPEN_READONLY);
  std::optional<OpenFailure> failure;
  if (!attempt.db) failure = std::move(attempt.failure);
  if (!failure) failure = CheckMarks(attempt.db.get());
  if (!failure) failure = CheckIntegrity(attempt.db.get());
  if (!failure) failure = ReadAll(attempt.db.get(), attempt.values);
  attempt.db.reset();
  if (!hadShm) RemoveQuietly(shm);
  std::error_code error;
  if (!hadWal && fs::file_size(wal, error) == 0) RemoveQuietly(wal);
  if (failure) return Failed(std::move(*failure));
  return attempt;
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
  if (!attempt.db) return attempt.failure;
  int code = Exec(attempt.db.get(), SchemaScript().c_str());
  if (code != SQLITE_OK) return Failure(attempt.db.get(), code, "created");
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

Attempt CreateFresh(const StoreFile& file) {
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
  return OpenExisting(file.Path());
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

// The writer of a file that passed; empty (logged) when it cannot be had.
std::unique_ptr<StoreWriter> WriterFor(Attempt& opened, const fs::path& path,
                                       const StoreOptions& options, Logger& log) {
  const auto mode = options.sync == StoreSync::Background ? StoreWriter::Mode::Threaded
                                                          : StoreWriter::Mode::Inline;
  std::string problem;
  std::unique_ptr<StoreWriter> writer = StoreWriter::Create(
      opened.db.get(), path.string(), mode, options.flushWindow, options.written, problem);
  if (writer) {
    opened.db.release();  // the writer's now
  } else {
    log.Error("store {} cannot be written ({}); it is left untouched, {}", path.string(), problem,
              kNotPersisting);
  }
  return writer;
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

StoreDatabase::StoreDatabase(fs::path file, Logger& log, Values values,
                             std::unique_ptr<StoreWriter> writer, std::optional<fs::path> setAside)
    : _file(std::move(file)),
      _log(log),
      _values(std::move(values)),
      _writer(std::move(writer)),
      _setAside(std::move(setAside)) {}

StoreDatabase::~StoreDatabase() {
  if (!_writer) return;
  _writer->WaitUntilWritten();
  ReportWrites();
}

std::unique_ptr<StoreDatabase> StoreDatabase::Open(const fs::path& path, Logger& log,
                                                   const StoreOptions& options) {
  auto make = [&](Values values, std::unique_ptr<StoreWriter> writer,
                  std::optional<fs::path> aside) {
    return std::unique_ptr<StoreDatabase>(
        new StoreDatabase(path, log, std::move(values), std::move(writer), std::move(aside)));
  };
  StoreFile file(path);
  StoreFile::Examination examination = file.Examine(kStoreApplicationId);
  if (examination.state == StoreFile::State::Ours) {
    Attempt opened = OpenExisting(path);
    if (opened.db) {
      std::unique_ptr<StoreWriter> writer = WriterFor(opened, path, options, log);
      return make(std::move(opened.values), std::move(writer), std::nullopt);
    }
    if (opened.failure.fault == Fault::ReadOnly) {
      Attempt read = ReadReadOnly(file);
      if (read.failure.problem.empty()) {
        log.Warning(
            "store {} is read-only: the game plays on from what it holds and leaves the file as "
            "it is; progress can't be saved",
            path.string());
        return make(std::move(read.values), nullptr, std::nullopt);
      }
      opened.failure = std::move(read.failure);
    }
    if (opened.failure.fault != Fault::File) {
      log.Error("store {} {}; it is left untouched, {}", path.string(), opened.failure.problem,
                kNotPersisting);
      return make({}, nullptr, std::nullopt);
    }
    examination = {StoreFile::State::Unusable, std::move(opened.failure.problem)};
  }
  std::optional<fs::path> aside;
  if (examination.state == StoreFile::State::Unusable) {
    aside = SetAside(file, examination.problem, "corrupt", log);
    if (!aside) return make({}, nullptr, std::nullopt);
  } else if (file.HasCompanions()) {
    // A log left without its database would be replayed into the new one: keep it apart.
    aside = SetAside(file, "is missing but its -wal/-shm files are there", "orphan", log);
    if (!aside) return make({}, nullptr, std::nullopt);
  }
  Attempt created = CreateFresh(file);
  if (!created.db) {
    log.Error("store {} {}; {}", path.string(), created.failure.problem, kNotPersisting);
    return make({}, nullptr, std::move(aside));
  }
  std::unique_ptr<StoreWriter> writer = WriterFor(created, path, options, log);
  return make(std::move(created.values), std::move(writer), std::move(aside));
}

std::unique_ptr<StoreDatabase> StoreDatabase::InMemory(fs::path name, Logger& log, Values values,
                                                       bool playsAsPersistent) {
  auto store = std::unique_ptr<StoreDatabase>(
      new StoreDatabase(std::move(name), log, std::move(values), nullptr, std::nullopt));
  store->_playsAsPersistent = playsAsPersistent;
  return store;
}

void StoreDatabase::ReplaceValues(Values values) {
  if (_writer) throw std::logic_error("store " + _file.string() + " has a file: values stay");
  _values = std::move(values);
}

// ---- Reads ---------------------------------------------------------------------------------

const StoredValue* StoreDatabase::Find(std::string_view key) {
  ReportWrites();
  const auto found = _values.find(key);
  return found != _values.end() ? &found->second : nullptr;
}

bool StoreDatabase::TypeMatches(std::string_view key, const StoredValue& value,
                                StoreValueType asked) {
  if (value.type == StoreValueTypeName(asked)) return true;
  _log.Warning(
      "store {}: \"{}\" was saved as {} but is read as {} (it holds {}); the default is used, "
      "and the stored value is kept aside before a save replaces it",
      _file.string(), key, value.type, StoreValueTypeName(asked), value.Shown());
  return false;
}

std::optional<int64_t> StoreDatabase::LoadInteger(std::string_view key, StoreValueType asked) {
  const StoredValue* value = Find(key);
  if (value == nullptr || !TypeMatches(key, *value, asked)) return std::nullopt;
  if (value->kind == StoredValue::Kind::Integer && FitsType(asked, value->integer))
    return value->integer;
  _log.Warning(
      "store {}: \"{}\" holds a damaged {} value ({}); the default is used, and the stored "
      "value is kept aside before a save replaces it",
      _file.string(), key, StoreValueTypeName(asked), value->Shown());
  return std::nullopt;
}

std::optional<std::string> StoreDatabase::LoadString(std::string_view key) {
  const StoredValue* value = Find(key);
  if (value == nullptr || !TypeMatches(key, *value, StoreValueType::String)) return std::nullopt;
  if (value->kind == StoredValue::Kind::Text) return value->bytes;
  _log.Warning(
      "store {}: \"{}\" holds a damaged string value ({}); the default is used, and the stored "
      "value is kept aside before a save replaces it",
      _file.string(), key, value->Shown());
  return std::nullopt;
}

bool StoreDatabase::HasKey(std::string_view key) {
  return Find(key) != nullptr;
}

std::optional<StoreValueType> StoreDatabase::TypeOf(std::string_view key) {
  const StoredValue* value = Find(key);
  if (value == nullptr) return std::nullopt;
  for (StoreValueType type : {StoreValueType::Int32, StoreValueType::Int64, StoreValueType::Bool,
                              StoreValueType::String}) {
    if (value->type == StoreValueTypeName(type)) return type;
  }
  return std::nullopt;
}

// ---- Writes --------------------------------------------------------------------------------

void StoreDatabase::Write(std::span<const Row> rows) {
  for (const Row& row : rows) Remember(row);
  if (!_writer) return;
  StoreWriter::Change change;
  change.reserve(rows.size());
  for (const Row& row : rows)
    change.push_back({std::string(row.key), row.type, row.integer, std::string(row.text)});
  _writer->Submit(std::move(change));
  ReportWrites();
}

void StoreDatabase::Remember(const Row& row) {
  auto found = _values.find(row.key);
  if (found == _values.end()) found = _values.emplace(std::string(row.key), StoredValue{}).first;
  StoredValue& value = found->second;
  value.type = StoreValueTypeName(row.type);
  if (row.type == StoreValueType::String) {
    value.kind = StoredValue::Kind::Text;
    value.bytes = row.text;
  } else {
    value.kind = StoredValue::Kind::Integer;
    value.integer = row.integer;
  }
}

void StoreDatabase::DeleteKey(std::string_view key) {
  const auto found = _values.find(key);
  if (found != _values.end()) _values.erase(found);
  if (!_writer) return;
  StoreWriter::Row erase;
  erase.key = std::string(key);
  erase.erase = true;
  _writer->Submit({std::move(erase)});
  ReportWrites();
}

bool StoreDatabase::Writing() {
  return _writer && _writer->Busy();
}

void StoreDatabase::WaitForDisk() {
  if (!_writer) return;
  _writer->WaitUntilWritten();
  ReportWrites();
}

void StoreDatabase::ReportWrites() {
  if (!_writer) return;
  for (const StoreWriter::Message& message : _writer->TakeMessages())
    _log.Write(message.level, message.line);
}

}  // namespace hoopcraft::platform
