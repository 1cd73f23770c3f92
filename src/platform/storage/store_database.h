#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/log/logger.h"
#include "platform/storage/store_options.h"
#include "platform/storage/store_value_type.h"

namespace hoopcraft::platform {

struct StoreConnection;  // the SQLite connection and its prepared statements

// One store file: a table of key, type and value in SQLite, in write-ahead-log mode, written
// through prepared statements (keys and values are always bound, never spliced into SQL).
//
// Opening always gives a usable store and never throws:
// - a missing file becomes a new, empty store;
// - an unusable file (unreadable, not SQLite, another application's database, damaged, or of
//   another table layout) is moved aside with its -wal/-shm files, a warning names both
//   paths, and a new store starts;
// - when no file can be used or created, an error is logged and the store lives in memory.
// Every write is committed before it returns, to the level `StoreOptions::sync` asks for.
// A failed read or write is logged and reads as absent; it never throws.
class StoreDatabase {
 public:
  static std::unique_ptr<StoreDatabase> Open(const std::filesystem::path& file, Logger& log,
                                             const StoreOptions& options);
  ~StoreDatabase();
  StoreDatabase(const StoreDatabase&) = delete;
  StoreDatabase& operator=(const StoreDatabase&) = delete;

  // `asked` is Int32, Int64 or Bool. A value saved with another type, or one that does not fit
  // the type, reads as absent and logs a warning naming the key and both types.
  std::optional<int64_t> LoadInteger(std::string_view key, StoreValueType asked);
  std::optional<std::string> LoadString(std::string_view key);
  void SaveInteger(std::string_view key, StoreValueType type, int64_t value);
  void SaveString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  // The type the key was saved with; empty when absent (or when the stored type is unknown).
  std::optional<StoreValueType> TypeOf(std::string_view key);
  void DeleteKey(std::string_view key);

  const std::filesystem::path& File() const { return _file; }
  // Where an unusable file found when opening was moved, if one was.
  const std::optional<std::filesystem::path>& SetAsidePath() const { return _setAside; }
  // False when the store fell back to memory: its saves end with the process.
  bool IsPersistent() const { return _persistent; }

 private:
  StoreDatabase(std::filesystem::path file, Logger& log,
                std::unique_ptr<StoreConnection> connection, bool persistent,
                std::optional<std::filesystem::path> setAside);
  static std::unique_ptr<StoreDatabase> InMemory(const std::filesystem::path& file, Logger& log,
                                                 std::optional<std::filesystem::path> setAside);

  // Positions the select statement on the key's row; false when absent or on failure.
  bool Seek(std::string_view key);
  bool TypeMatches(std::string_view key, StoreValueType asked);
  void Write(std::string_view key, StoreValueType type, int64_t integer, std::string_view text);
  void ReportFailure(std::string_view action, std::string_view key);

  std::filesystem::path _file;
  Logger& _log;
  std::unique_ptr<StoreConnection> _connection;  // null only when not even memory could be had
  bool _persistent;
  std::optional<std::filesystem::path> _setAside;
};

}  // namespace hoopcraft::platform
