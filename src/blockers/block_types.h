#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hoopcraft::BlockRules {

// Which shot results a rule counts.
enum class ShootType : int32_t {
  Success = 0,  // baskets
  Fail = 1,     // misses
  Any = 2,      // every throw, counted when the ball leaves the hand
};

// Which kind of obstacle a rule sets off.
enum class BlockerType : int32_t {
  Human = 0,  // the jumping defender
  Hoop = 1,   // the turning hoop
};

// Whether a count is one number or a range drawn from.
enum class CountType : int32_t {
  Fixed = 0,
  Random = 1,
};

// The names used in log lines and in the content file ("Success", "Human", "Random", ...).
std::string_view ShootTypeName(ShootType type);
std::string_view BlockerTypeName(BlockerType type);
std::string_view CountTypeName(CountType type);

std::optional<ShootType> ShootTypeFromName(std::string_view name);
std::optional<BlockerType> BlockerTypeFromName(std::string_view name);

}  // namespace hoopcraft::BlockRules
