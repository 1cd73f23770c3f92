/*
 * Serves small settings from one StoreDatabase, writing integers and texts only. Each setter
 * builds a single row and writes it by itself; there is no batch, so two settings that change
 * together are two separate writes. An absent integer becomes the caller's fallback, while an
 * absent text stays an empty optional.
 */
#include "platform/storage/preference_store.h"

#include "platform/storage/store_database.h"

namespace hoopcraft::platform {

struct PreferenceStore::Impl {
  std::unique_ptr<StoreDatabase> database;
};

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory(const StoreSnapshot& snapshot,
                                                           Logger& log, const std::string& name) {
  // The snapshot decides whether the copy reports itself as persistent, though it lives in memory.
  auto impl = std::make_unique<Impl>(
      Impl{StoreDatabase::InMemory(name, log, snapshot.values, snapshot.persistent)});
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

StoreSnapshot PreferenceStore::Snapshot() const {
  return {_impl->database->AllValues(), _impl->database->IsPersistent()};
}

// Replaces the values only; the persistent flag in the snapshot is left unread.
void PreferenceStore::Restore(const StoreSnapshot& snapshot) {
  _impl->database->ReplaceValues(snapshot.values);
}

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Impl is complete only here, and unique_ptr needs that to delete it.
PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file,
                                                       Logger& log) {
  return Open(file, log, StoreOptions{});
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file,
                                                       Logger& log, const StoreOptions& options) {
  auto impl = std::make_unique<Impl>(Impl{StoreDatabase::Open(file, log, options)});
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t fallback) {
  std::optional<int64_t> value = _impl->database->LoadInteger(key, StoreValueType::Int32);
  // A stored 0 is returned as 0; only an empty optional gives the fallback.
  return value ? static_cast<int32_t>(*value) : fallback;
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
  const StoreDatabase::Row row{key, StoreValueType::Int32, value, {}};
  // The address of the local row and a count of 1 form the span that Write takes.
  _impl->database->Write({&row, 1});
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) {
  // No fallback here, so a caller can tell a missing text from an empty one.
  return _impl->database->LoadString(key);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  const StoreDatabase::Row row{key, StoreValueType::String, 0, value};
  _impl->database->Write({&row, 1});
}

void PreferenceStore::DeleteKey(std::string_view key) {
  _impl->database->DeleteKey(key);
}

bool PreferenceStore::HasKey(std::string_view key) {
  return _impl->database->HasKey(key);
}

std::optional<StoreValueType> PreferenceStore::TypeOf(std::string_view key) {
  return _impl->database->TypeOf(key);
}

const std::optional<std::filesystem::path>& PreferenceStore::SetAsidePath() const {
  return _impl->database->SetAsidePath();
}

bool PreferenceStore::IsPersistent() const {
  return _impl->database->IsPersistent();
}

}  // namespace hoopcraft::platform
