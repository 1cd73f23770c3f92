#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/storage/stored_value.h"

namespace hoopcraft::platform {

// Every value a store holds at one moment, exactly as it holds them (a damaged value too, which
// reads as the default), and whether it was saving to the disk: what a replay starts a level
// from, and what a store in memory can be made from to play as the original did.
struct StoreSnapshot {
  std::map<std::string, StoredValue, std::less<>> values;
  bool persistent = true;
};

}  // namespace hoopcraft::platform
