#pragma once

#include <string_view>

namespace hoopcraft::platform {

// The types a store keeps with each value.
enum class StoreValueType { Int32, Int64, Bool, String };

// The name stored with each value, and used in log lines.
std::string_view StoreValueTypeName(StoreValueType type);

}  // namespace hoopcraft::platform
