#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/app/engine.h"

namespace hoopcraft::platform {

// The platform's small preference store (prefs.db): integers only, with the same durability
// and corruption handling as the persistent store.
class PreferenceStore : public EngineService {
 public:
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file, Logger& log);
  ~PreferenceStore() override;

  int32_t GetInt(std::string_view key, int32_t fallback);
  void SetInt(std::string_view key, int32_t value);
  void DeleteKey(std::string_view key);
  bool HasKey(std::string_view key);

 private:
  struct Impl;
  explicit PreferenceStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

}  // namespace hoopcraft::platform
