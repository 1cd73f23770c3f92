/*
 * Reads the shared "playMode" string at each call; any value other than the tap constant gives
 * false.
 */
#include "scenes/scene_play_mode.h"

#include <string>

#include "core/constants/play_mode.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

bool ScenePlayMode::IsTap(const platform::AssetRegistry& assets) {
  return assets.Get<platform::Variable<std::string>>("playMode").Value() ==
         Constants::PlayMode::Tap;
}

}  // namespace hoopcraft
