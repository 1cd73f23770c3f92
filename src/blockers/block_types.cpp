/*
 * Turns the rule enums into their text names and two of them back again. The FromName functions
 * compare against the Name functions' own output, so each spelling is written in one place.
 */
#include "blockers/block_types.h"

namespace hoopcraft::BlockRules {

std::string_view ShootTypeName(ShootType type) {
  switch (type) {
    case ShootType::Success:
      return "Success";
    case ShootType::Fail:
      return "Fail";
    case ShootType::Any:
      return "Any";
  }
  return "Unknown";
}

std::string_view BlockerTypeName(BlockerType type) {
  switch (type) {
    case BlockerType::Human:
      return "Human";
    case BlockerType::Hoop:
      return "Hoop";
  }
  return "Unknown";
}

std::string_view CountTypeName(CountType type) {
  return type == CountType::Fixed ? "Fixed" : "Random";
}

std::optional<ShootType> ShootTypeFromName(std::string_view name) {
  // Matching is exact, so "success" finds nothing. A new enumerator has to join this list too, or
  // its name cannot be read back.
  for (const ShootType type : {ShootType::Success, ShootType::Fail, ShootType::Any}) {
    if (ShootTypeName(type) == name) return type;
  }
  return std::nullopt;
}

std::optional<BlockerType> BlockerTypeFromName(std::string_view name) {
  for (const BlockerType type : {BlockerType::Human, BlockerType::Hoop}) {
    if (BlockerTypeName(type) == name) return type;
  }
  return std::nullopt;
}

}  // namespace hoopcraft::BlockRules
