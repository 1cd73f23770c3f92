// Stand-in for the SQLite stores until they land: the same interface over maps kept per file
// path for the life of the test process, so that reopening a path finds what was saved.
#include <map>
#include <string>
#include <variant>

#include "platform/storage/persistent_store.h"
#include "platform/storage/preference_store.h"

namespace hoopcraft::platform {
namespace {

using Stored = std::variant<int32_t, int64_t, bool, std::string>;
using Table = std::map<std::string, Stored, std::less<>>;

// Normalising makes "a/./s.db" and "a/s.db" name one table. A new path gets an empty table. The
// stores keep raw pointers to these tables, which stay valid as more paths are added because
// std::map never moves its elements.
Table& TableFor(const std::filesystem::path& file) {
  static std::map<std::string, Table> tables;
  return tables[file.lexically_normal().string()];
}

// The type is deduced from the fallback and must be one the variant holds. A value stored under
// another type counts as missing: after SaveInt64 of 5, LoadInt with fallback 1 returns 1.
template <class T>
T Load(Table& table, std::string_view key, T fallback) {
  const auto found = table.find(key);
  if (found == table.end()) return fallback;
  if (const T* value = std::get_if<T>(&found->second)) return *value;
  return fallback;
}

}  // namespace

// Points into the static tables and owns nothing, so destroying a store leaves its entries for the
// next Open of that path.
struct PersistentStore::Impl {
  Table* table;
};

std::unique_ptr<PersistentStore> PersistentStore::Open(const std::filesystem::path& file,
                                                       Logger& /*log*/) {
  return std::unique_ptr<PersistentStore>(
      new PersistentStore(std::make_unique<Impl>(Impl{&TableFor(file)})));
}
PersistentStore::PersistentStore(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here because the unique_ptr can only delete Impl where Impl is a complete type.
PersistentStore::~PersistentStore() = default;
int32_t PersistentStore::LoadInt(std::string_view key, int32_t fallback) {
  return Load(*_impl->table, key, fallback);
}
int64_t PersistentStore::LoadInt64(std::string_view key, int64_t fallback) {
  return Load(*_impl->table, key, fallback);
}
bool PersistentStore::LoadBool(std::string_view key, bool fallback) {
  return Load(*_impl->table, key, fallback);
}
std::string PersistentStore::LoadString(std::string_view key, std::string_view fallback) {
  // Copied into a std::string because Load deduces its type from the fallback, and
  // std::string_view is not one of the variant's types.
  return Load(*_impl->table, key, std::string(fallback));
}
// Assignment replaces the whole variant, so saving a key again under another type drops the old
// value and its type.
void PersistentStore::SaveInt(std::string_view key, int32_t value) {
  (*_impl->table)[std::string(key)] = value;
}
void PersistentStore::SaveInt64(std::string_view key, int64_t value) {
  (*_impl->table)[std::string(key)] = value;
}
void PersistentStore::SaveBool(std::string_view key, bool value) {
  (*_impl->table)[std::string(key)] = value;
}
void PersistentStore::SaveString(std::string_view key, std::string_view value) {
  (*_impl->table)[std::string(key)] = std::string(value);
}
// True whatever type the value has, so a key can exist while a load of another type still returns
// its fallback.
bool PersistentStore::HasKey(std::string_view key) {
  return _impl->table->contains(key);
}

// Uses the same tables as PersistentStore: both kinds of store opened on one path would see each
// other's entries, so they need different files.
struct PreferenceStore::Impl {
  Table* table;
};

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file,
                                                       Logger& /*log*/) {
  return std::unique_ptr<PreferenceStore>(
      new PreferenceStore(std::make_unique<Impl>(Impl{&TableFor(file)})));
}
PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
PreferenceStore::~PreferenceStore() = default;
int32_t PreferenceStore::GetInt(std::string_view key, int32_t fallback) {
  return Load(*_impl->table, key, fallback);
}
void PreferenceStore::SetInt(std::string_view key, int32_t value) {
  (*_impl->table)[std::string(key)] = value;
}
void PreferenceStore::DeleteKey(std::string_view key) {
  // Erasing through the iterator lets the string_view key be used without building a std::string;
  // a key that isn't there is ignored.
  if (auto found = _impl->table->find(key); found != _impl->table->end()) {
    _impl->table->erase(found);
  }
}
bool PreferenceStore::HasKey(std::string_view key) {
  return _impl->table->contains(key);
}

}  // namespace hoopcraft::platform
