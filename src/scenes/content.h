#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue.h"

namespace hoopcraft {

// The game's scene data, read from content/default.json (built in) or a --content file: the
// courts with their levels, and the starting values of shared assets.
struct Content {
  // The basket-icon row of the level display holds this many icons, so no level may ask for
  // more baskets.
  static constexpr int32_t kBasketIconCount = 10;

  struct Level {
    int32_t requiredBasketCount = 3;
    bool shouldScoreInARow = false;
    // 0: misses never fail the level.
    int32_t maxFailedBasketCount = 3;
  };

  struct Court {
    std::string name;
    std::vector<Level> levels;
  };

  std::vector<Court> courts;
  // Replaces the built-in starting values of these shared variables and constants.
  Catalogue::StartingValues startingValues;
};

}  // namespace hoopcraft
