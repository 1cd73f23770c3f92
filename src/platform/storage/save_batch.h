#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/store_value_type.h"

namespace hoopcraft::platform {

// Saves that belong together, such as a level's end (the statistics and the win) or the zone
// and the level of the progress. PersistentStore::Save writes a batch in one transaction: the
// store then holds all of its values or, when the store fails part-way, none of them (every old
// value stays). Nothing reaches the store before Save; loads made meanwhile see the old values.
//
//   platform::SaveBatch batch;
//   batch.SaveInt(DataKeys::CurrentZone, 2).SaveInt(DataKeys::CurrentZoneLevel, 1);
//   store.Save(batch);  // a failure is logged, and every key keeps its old value
//
// A key given twice keeps the value given last.
class SaveBatch {
 public:
  struct Entry {
    std::string key;
    StoreValueType type = StoreValueType::Int32;
    int64_t integer = 0;  // Int32, Int64 and Bool (0 or 1)
    std::string text;     // String
  };

  SaveBatch& SaveInt(std::string_view key, int32_t value);
  SaveBatch& SaveInt64(std::string_view key, int64_t value);
  SaveBatch& SaveBool(std::string_view key, bool value);
  SaveBatch& SaveString(std::string_view key, std::string_view value);

  const std::vector<Entry>& Entries() const { return _entries; }
  bool Empty() const { return _entries.empty(); }

 private:
  SaveBatch& Add(Entry entry);

  std::vector<Entry> _entries;
};

}  // namespace hoopcraft::platform
