#pragma once

#include <algorithm>

#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {

// Seconds from Play until a layered effect (a system and those on its descendants) has played
// out: its last particle is gone. An effect's own duration is only its emission's; a coin
// removed then would take its glints with it in mid-air.
inline float EffectLength(const platform::ParticleSystem& effect) {
  float longest = 0;
  for (const platform::ParticleSystem* layer :
       effect.Owner().GetComponentsInChildren<platform::ParticleSystem>(true)) {
    longest = std::max(longest, layer->effect.LongestRun());
  }
  return longest;
}

}  // namespace hoopcraft
