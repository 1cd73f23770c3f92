/*
 * Collects typed values as entries that own copies of their key and text, so the caller's strings
 * may go before the batch is saved. Every save method goes through Add, which keeps one entry per
 * key.
 */
#include "platform/storage/save_batch.h"

#include <algorithm>

namespace hoopcraft::platform {

SaveBatch& SaveBatch::SaveInt(std::string_view key, int32_t value) {
  return Add({std::string(key), StoreValueType::Int32, value, {}});
}

SaveBatch& SaveBatch::SaveInt64(std::string_view key, int64_t value) {
  return Add({std::string(key), StoreValueType::Int64, value, {}});
}

SaveBatch& SaveBatch::SaveBool(std::string_view key, bool value) {
  return Add({std::string(key), StoreValueType::Bool, value ? 1 : 0, {}});
}

SaveBatch& SaveBatch::SaveString(std::string_view key, std::string_view value) {
  return Add({std::string(key), StoreValueType::String, 0, std::string(value)});
}

SaveBatch& SaveBatch::Add(Entry entry) {
  auto same = std::find_if(_entries.begin(), _entries.end(),
                           [&entry](const Entry& each) { return each.key == entry.key; });
  // A repeated key replaces its entry in place, type included: a=1, b=2, a=3 leaves a=3, b=2.
  if (same != _entries.end()) {
    *same = std::move(entry);
  } else {
    _entries.push_back(std::move(entry));
  }
  return *this;
}

}  // namespace hoopcraft::platform
