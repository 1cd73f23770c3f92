#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/log/logger.h"
#include "platform/storage/store_options.h"
#include "platform/storage/store_value_type.h"
#include "platform/storage/stored_value.h"

namespace hoopcraft::platform {

class StoreWriter;

// One store file: a table of key, type and value in SQLite, in write-ahead-log mode, written
// through prepared statements (keys and values are always bound, never spliced into SQL).
//
// Opening always gives a usable store and never throws:
// - a missing file becomes a new, empty store;
// - an unusable file (unreadable, not SQLite, another application's database, damaged, or of
//   another table layout) is moved aside with its -wal/-shm files, a warning names both
//   paths, and a new store starts;
// - a file the game may read but not write is read and left as it is: the session plays on
//   from what it read and nothing is saved (logged);
// - when no file can be used or created, an error is logged and the store lives in memory.
// The values are read once, when the store opens, and loads are answered from memory; a write
// changes them there at once and goes to the file as one transaction (StoreWriter), on a thread
// of the store's own unless `StoreOptions::sync` asks for each write to be finished before it
// returns. A failed write is logged and leaves the file's old values; it never throws.
class StoreDatabase {
 public:
  // One value of a write.
  struct Row {
    std::string_view key;
    StoreValueType type = StoreValueType::Int32;
    int64_t integer = 0;    // Int32, Int64, Bool
    std::string_view text;  // String
  };

  using Values = std::map<std::string, StoredValue, std::less<>>;

  static std::unique_ptr<StoreDatabase> Open(const std::filesystem::path& file, Logger& log,
                                             const StoreOptions& options);
  // A store in memory only, holding `values` (a copy of another store's), named `name` in log
  // lines; IsPersistent reports `playsAsPersistent`, so that the copy plays as its original did.
  static std::unique_ptr<StoreDatabase> InMemory(std::filesystem::path name, Logger& log,
                                                 Values values, bool playsAsPersistent);
  ~StoreDatabase();
  StoreDatabase(const StoreDatabase&) = delete;
  StoreDatabase& operator=(const StoreDatabase&) = delete;

  // `asked` is Int32, Int64 or Bool. A value saved with another type, or one that does not fit
  // the type, reads as absent and logs a warning naming the key, both types and the value.
  std::optional<int64_t> LoadInteger(std::string_view key, StoreValueType asked);
  std::optional<std::string> LoadString(std::string_view key);
  // All rows in one transaction.
  void Write(std::span<const Row> rows);
  bool HasKey(std::string_view key);
  // The type the key was saved with; empty when absent (or when the stored type is unknown).
  std::optional<StoreValueType> TypeOf(std::string_view key);
  void DeleteKey(std::string_view key);
  // Whether writes made so far are still on their way to the disk.
  bool Writing();
  // Blocks until every write so far is on the disk.
  void WaitForDisk();

  const std::filesystem::path& File() const { return _file; }
  // Where an unusable file found when opening was moved, if one was.
  const std::optional<std::filesystem::path>& SetAsidePath() const { return _setAside; }
  // False when the store plays from memory (a file it may only read, or none at all): its
  // saves end with the process.
  bool IsPersistent() const { return _writer != nullptr || _playsAsPersistent; }

  // Every value as the store holds it now, damaged ones too.
  const Values& AllValues() const { return _values; }
  // In place of every value (a store in memory only; throws std::logic_error for one with a
  // file).
  void ReplaceValues(Values values);

 private:
  StoreDatabase(std::filesystem::path file, Logger& log, Values values,
                std::unique_ptr<StoreWriter> writer, std::optional<std::filesystem::path> setAside);

  const StoredValue* Find(std::string_view key);
  bool TypeMatches(std::string_view key, const StoredValue& value, StoreValueType asked);
  void Remember(const Row& row);
  // Logs what the writer had to say.
  void ReportWrites();

  std::filesystem::path _file;
  Logger& _log;
  Values _values;
  std::unique_ptr<StoreWriter> _writer;  // null when the store plays from memory
  std::optional<std::filesystem::path> _setAside;
  bool _playsAsPersistent = false;
};

}  // namespace hoopcraft::platform
