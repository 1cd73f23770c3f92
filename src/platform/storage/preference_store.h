#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/engine.h"
#include "platform/storage/store_options.h"
#include "platform/storage/store_snapshot.h"
#include "platform/storage/store_value_type.h"

namespace hoopcraft::platform {

// The platform's small preference store (prefs.db), with the same durability and corruption
// handling as the persistent store. The game keeps integers here; the engine's services also
// keep a few texts of their own (the remote configuration they fetched, the analytics install
// id, the pending local notifications) under keys that begin with their name.
class PreferenceStore : public EngineService {
 public:
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file, Logger& log);
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file, Logger& log,
                                               const StoreOptions& options);
  // A store in memory only that starts with the snapshot's values and plays as its original did;
  // nothing it saves reaches a disk. `name` stands for it in log lines.
  static std::unique_ptr<PreferenceStore> InMemory(const StoreSnapshot& snapshot, Logger& log,
                                                   const std::string& name = "prefs.db");
  ~PreferenceStore() override;

  int32_t GetInt(std::string_view key, int32_t fallback);
  void SetInt(std::string_view key, int32_t value);
  std::optional<std::string> GetString(std::string_view key);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  bool HasKey(std::string_view key);
  // The type the key was saved with; empty when absent.
  std::optional<StoreValueType> TypeOf(std::string_view key);

  // Where an unusable file found when opening was moved, if one was.
  const std::optional<std::filesystem::path>& SetAsidePath() const;
  // Every value as it is now.
  StoreSnapshot Snapshot() const;
  // Every value of the snapshot in place of what it holds; only for a store made InMemory
  // (std::logic_error otherwise).
  void Restore(const StoreSnapshot& snapshot);

  // False when the store plays from memory: a file it may only read, or none at all (logged).
  bool IsPersistent() const;

 private:
  struct Impl;
  explicit PreferenceStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

}  // namespace hoopcraft::platform
