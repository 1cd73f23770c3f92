#pragma once

#include "platform/shared/asset_registry.h"

namespace hoopcraft {

// The play mode the game scene is built for: the `playMode` the player chose. The scene is
// built anew when the choice changes, so a builder asks once, while it builds.
class ScenePlayMode {
 public:
  ScenePlayMode() = delete;

  static bool IsTap(const platform::AssetRegistry& assets);
};

}  // namespace hoopcraft
