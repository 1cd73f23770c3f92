#pragma once

#include <string>

#include "platform/app/engine.h"
#include "scenes/game_scene.h"

namespace hoopcraft {

// The effects that belong to the whole game rather than to one court, after the courts:
//
//   Effects
//     Rain                  the rain's drops (child "Ripples": rings on the floor), its sound
//                           (AudioSource, looped), Rain, and a CameraFollower that keeps it
//                           over whatever the court's camera sees
//     PostProcessing        PostProcessVolume with the game's bloom, PostProcessManager
class EffectsBuilder {
 public:
  static inline const std::string kRootName{"Effects"};

  EffectsBuilder() = delete;

  static void AddTo(GameScene& scene);
  static platform::GameObject& Build(platform::Engine& engine);
};

}  // namespace hoopcraft
