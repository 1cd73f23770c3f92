/*
 * Gives callers typed loads and saves on top of one StoreDatabase, which does the actual storing.
 * An integer load passes the expected type down, and a load that finds nothing returns the
 * caller's default. A save becomes a row and is handed over in a single Write, whether it holds
 * one value or a whole batch. The factories create the database first and then pass it to the
 * private constructor.
 */
#include "platform/storage/persistent_store.h"

#include <vector>

#include "platform/storage/store_database.h"

namespace hoopcraft::platform {

namespace {

// Passes the row as a span of length one, so single saves take the same path as batches.
void WriteOne(StoreDatabase& database, const StoreDatabase::Row& row) {
  database.Write({&row, 1});
}

}  // namespace

// Keeps StoreDatabase out of the header, so code that includes the store needn't see it.
struct PersistentStore::Impl {
  std::unique_ptr<StoreDatabase> database;
};

std::unique_ptr<PersistentStore> PersistentStore::InMemory(const StoreSnapshot& snapshot,
                                                           Logger& log, const std::string& name) {
  // The persistent flag is taken from the snapshot, not set to false because this store is in
  // memory.
  auto impl = std::make_unique<Impl>(
      Impl{StoreDatabase::InMemory(name, log, snapshot.values, snapshot.persistent)});
  // make_unique can't reach the private constructor, hence the plain new.
  return std::unique_ptr<PersistentStore>(new PersistentStore(std::move(impl)));
}

StoreSnapshot PersistentStore::Snapshot() const {
  return {_impl->database->AllValues(), _impl->database->IsPersistent()};
}

// Only the values are taken over; the snapshot's persistent flag isn't read here.
void PersistentStore::Restore(const StoreSnapshot& snapshot) {
  _impl->database->ReplaceValues(snapshot.values);
}

PersistentStore::PersistentStore(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here because deleting Impl needs its full type, which the header lacks.
PersistentStore::~PersistentStore() = default;

std::unique_ptr<PersistentStore> PersistentStore::Open(const std::filesystem::path& file,
                                                       Logger& log) {
  return Open(file, log, StoreOptions{});
}

std::unique_ptr<PersistentStore> PersistentStore::Open(const std::filesystem::path& file,
                                                       Logger& log, const StoreOptions& options) {
  auto impl = std::make_unique<Impl>(Impl{StoreDatabase::Open(file, log, options)});
  return std::unique_ptr<PersistentStore>(new PersistentStore(std::move(impl)));
}

int32_t PersistentStore::LoadInt(std::string_view key, int32_t fallback) {
  std::optional<int64_t> value = _impl->database->LoadInteger(key, StoreValueType::Int32);
  // SaveInt widened the value from 32 to 64 bits, so narrowing it again gives the same number.
  return value ? static_cast<int32_t>(*value) : fallback;
}

int64_t PersistentStore::LoadInt64(std::string_view key, int64_t fallback) {
  return _impl->database->LoadInteger(key, StoreValueType::Int64).value_or(fallback);
}

bool PersistentStore::LoadBool(std::string_view key, bool fallback) {
  std::optional<int64_t> value = _impl->database->LoadInteger(key, StoreValueType::Bool);
  // A stored 0 gives false, not the fallback, which stands in only for an empty result.
  return value ? *value != 0 : fallback;
}

std::string PersistentStore::LoadString(std::string_view key, std::string_view fallback) {
  std::optional<std::string> value = _impl->database->LoadString(key);
  return value ? std::move(*value) : std::string(fallback);
}

void PersistentStore::SaveInt(std::string_view key, int32_t value) {
  WriteOne(*_impl->database, {key, StoreValueType::Int32, value, {}});
}

void PersistentStore::SaveInt64(std::string_view key, int64_t value) {
  WriteOne(*_impl->database, {key, StoreValueType::Int64, value, {}});
}

void PersistentStore::SaveBool(std::string_view key, bool value) {
  WriteOne(*_impl->database, {key, StoreValueType::Bool, value ? 1 : 0, {}});
}

void PersistentStore::SaveString(std::string_view key, std::string_view value) {
  WriteOne(*_impl->database, {key, StoreValueType::String, 0, value});
}

void PersistentStore::Save(const SaveBatch& batch) {
  std::vector<StoreDatabase::Row> rows;
  rows.reserve(batch.Entries().size());
  // Taken by reference, because a row's key and text are views into the batch's strings; views
  // into a copied entry would dangle after each turn of the loop.
  for (const SaveBatch::Entry& entry : batch.Entries())
    rows.push_back({entry.key, entry.type, entry.integer, entry.text});
  _impl->database->Write(rows);
}

bool PersistentStore::Saving() {
  return _impl->database->Writing();
}

void PersistentStore::WaitForDisk() {
  _impl->database->WaitForDisk();
}

bool PersistentStore::HasKey(std::string_view key) {
  return _impl->database->HasKey(key);
}

std::optional<StoreValueType> PersistentStore::TypeOf(std::string_view key) {
  return _impl->database->TypeOf(key);
}

const std::optional<std::filesystem::path>& PersistentStore::SetAsidePath() const {
  return _impl->database->SetAsidePath();
}

bool PersistentStore::IsPersistent() const {
  return _impl->database->IsPersistent();
}

}  // namespace hoopcraft::platform
