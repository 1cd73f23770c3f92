#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/engine.h"
#include "platform/storage/save_batch.h"
#include "platform/storage/store_options.h"
#include "platform/storage/store_snapshot.h"
#include "platform/storage/store_value_type.h"

namespace hoopcraft::platform {

// The typed key/value store of the player's progress and settings (save.db).
//
// - Loads are answered from memory: the values are read when the store opens.
// - Each save is one transaction, written to the disk by a thread of the store's own a moment
//   after the save returns (StoreSync::Background, store_options.h): the game never waits for
//   the disk. Once written (Saving() false) it survives a kill of the game and a power cut; a
//   kill or a power cut takes at most the saves of the last half second.
// - Saves that belong together go in one SaveBatch: all of them land, or none. A save that
//   fails is logged, and the file keeps its old values.
// - A missing file is an empty store. A corrupt, foreign or unreadable file is moved aside
//   under a new name (logged with both paths) and a fresh store starts. A file the game may
//   only read is played from a copy in memory and left as it is (logged). When no file can be
//   created either, the store lives in memory for the session (logged).
// - A key saved with one type and loaded as another reads as the default (logged); the first
//   save over such a value first keeps it in the file's table `set_aside` (logged).
class PersistentStore : public EngineService {
 public:
  // Opens (or creates) the store file.
  static std::unique_ptr<PersistentStore> Open(const std::filesystem::path& file, Logger& log);
  static std::unique_ptr<PersistentStore> Open(const std::filesystem::path& file, Logger& log,
                                               const StoreOptions& options);
  // A store in memory only that starts with the snapshot's values and plays as its original did;
  // nothing it saves reaches a disk. `name` stands for it in log lines.
  static std::unique_ptr<PersistentStore> InMemory(const StoreSnapshot& snapshot, Logger& log,
                                                   const std::string& name = "save.db");
  ~PersistentStore() override;

  int32_t LoadInt(std::string_view key, int32_t fallback);
  int64_t LoadInt64(std::string_view key, int64_t fallback);
  bool LoadBool(std::string_view key, bool fallback);
  std::string LoadString(std::string_view key, std::string_view fallback);

  void SaveInt(std::string_view key, int32_t value);
  void SaveInt64(std::string_view key, int64_t value);
  void SaveBool(std::string_view key, bool value);
  void SaveString(std::string_view key, std::string_view value);
  // Every value of the batch in one transaction.
  void Save(const SaveBatch& batch);
  // Whether saves made so far are still on their way to the disk. What waits for a save to be
  // safe (the bot's line at a level end) waits until this is false.
  bool Saving();
  // Blocks until every save so far is on the disk. The game never needs to: closing the store
  // does it.
  void WaitForDisk();

  bool HasKey(std::string_view key);
  // The type the key was saved with, so that a reader that knows no schema (the automation
  // console) can read it without a type warning; empty when absent.
  std::optional<StoreValueType> TypeOf(std::string_view key);

  // Where an unusable file found when opening was moved, if one was.
  const std::optional<std::filesystem::path>& SetAsidePath() const;
  // Every value as it is now.
  StoreSnapshot Snapshot() const;
  // Every value of the snapshot in place of what it holds; only for a store made InMemory
  // (std::logic_error otherwise).
  void Restore(const StoreSnapshot& snapshot);

  // False when the store plays from memory, because its file may only be read or no file could
  // be used or created (logged): progress can't be saved.
  bool IsPersistent() const;

 private:
  struct Impl;
  explicit PersistentStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

}  // namespace hoopcraft::platform
