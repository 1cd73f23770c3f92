#pragma once

#include <nlohmann/json_fwd.hpp>

#include "app/asset_json.h"
#include "platform/shared/asset.h"

namespace hoopcraft {

// What the game needs of a value that a script writes into a shared variable, beyond its type:
// `gameState` holds one of the five game states, `shootingObject` an object the shooter can
// throw. The console checks a write against these before it makes it, so that no script can
// put the game where no player could.
class AssetRules {
 public:
  AssetRules() = delete;

  // Throws an AutomationError that says what the game needs when `value` breaks a rule of
  // `asset`; a value of the wrong type is left for AssetJson::Write to refuse.
  static void CheckWrite(const platform::Asset& asset, const nlohmann::json& value,
                         const AssetJson::ObjectFinder& findObject);
};

}  // namespace hoopcraft
