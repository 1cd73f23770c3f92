#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/log/logger.h"
#include "platform/storage/store_options.h"
#include "platform/storage/store_value_type.h"

struct sqlite3_stmt;

namespace hoopcraft::platform {

struct StoreConnection;  // the SQLite connection and its prepared statements
class StoreFlusher;

// One store file: a table of key, type and value in SQLite, in write-ahead-log mode, written
// through prepared statements (keys and values are always bound, never spliced into SQL).
//
// Opening always gives a usable store and never throws:
// - a missing file becomes a new, empty store;
// - an unusable file (unreadable, not SQLite, another application's database, damaged, or of
//   another table layout) is moved aside with its -wal/-shm files, a warning names both
//   paths, and a new store starts;
// - a file the game may read but not write is copied into memory and left as it is: the
//   session plays on from the copy and nothing is saved (logged);
// - when no file can be used or created, an error is logged and the store lives in memory.
// Every write is one transaction, committed before it returns, to the level `StoreOptions::sync`
// asks for. A value that a write would replace although it cannot be read as the type written
// (a level stored as text, say) is first copied into the table `set_aside` (logged), so that
// nothing the player had is lost. A failed read or write is logged; it never throws.
class StoreDatabase {
 public:
  // One value of a write.
  struct Row {
    std::string_view key;
    StoreValueType type = StoreValueType::Int32;
    int64_t integer = 0;    // Int32, Int64, Bool
    std::string_view text;  // String
  };

  static std::unique_ptr<StoreDatabase> Open(const std::filesystem::path& file, Logger& log,
                                             const StoreOptions& options);
  ~StoreDatabase();
  StoreDatabase(const StoreDatabase&) = delete;
  StoreDatabase& operator=(const StoreDatabase&) = delete;

  // `asked` is Int32, Int64 or Bool. A value saved with another type, or one that does not fit
  // the type, reads as absent and logs a warning naming the key, both types and the value.
  std::optional<int64_t> LoadInteger(std::string_view key, StoreValueType asked);
  std::optional<std::string> LoadString(std::string_view key);
  // All rows or none: false (logged) when the transaction failed and every old value stayed.
  bool Write(std::span<const Row> rows);
  bool HasKey(std::string_view key);
  // The type the key was saved with; empty when absent (or when the stored type is unknown).
  std::optional<StoreValueType> TypeOf(std::string_view key);
  void DeleteKey(std::string_view key);
  // Blocks until everything written so far is on the disk (at once unless saves are flushed in
  // the background).
  void WaitForDisk();

  const std::filesystem::path& File() const { return _file; }
  // Where an unusable file found when opening was moved, if one was.
  const std::optional<std::filesystem::path>& SetAsidePath() const { return _setAside; }
  // False when the store plays from memory (a file it may only read, or none at all): its
  // saves end with the process.
  bool IsPersistent() const { return _persistent; }

 private:
  StoreDatabase(std::filesystem::path file, Logger& log,
                std::unique_ptr<StoreConnection> connection, bool persistent,
                std::optional<std::filesystem::path> setAside);
  static std::unique_ptr<StoreDatabase> InMemory(const std::filesystem::path& file, Logger& log,
                                                 std::optional<std::filesystem::path> setAside);
  void StartFlusher(const StoreOptions& options);

  // Positions the select statement on the key's row; false when absent or on failure.
  bool Seek(std::string_view key);
  bool TypeMatches(std::string_view key, StoreValueType asked);
  bool WriteInTransaction(std::span<const Row> rows);
  bool WriteRow(const Row& row);
  bool KeepAsideWhatRowReplaces(const Row& row);
  bool Step(sqlite3_stmt* statement);
  void ReportFailure(std::string_view action, std::string_view key);
  void ReportFlushFailure();

  std::filesystem::path _file;
  Logger& _log;
  std::unique_ptr<StoreConnection> _connection;  // null only when not even memory could be had
  // Background saves only; declared after the connection so that it closes first, leaving the
  // store's own connection the last one, which folds the log into the file when it closes.
  std::unique_ptr<StoreFlusher> _flusher;
  std::chrono::milliseconds _flushWindow{};
  bool _persistent;
  std::optional<std::filesystem::path> _setAside;
};

}  // namespace hoopcraft::platform
