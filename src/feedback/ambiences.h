#pragma once

#include "platform/audio/synth_score.h"

namespace hoopcraft {

// The courts' background sounds, looped under the music: filtered noise shaped into a town
// and a beach. Each is rendered round its loop, so it repeats without a seam.
class Ambiences {
 public:
  Ambiences() = delete;

  // A court in town: the rumble of distant traffic, cars passing, a far horn, and people
  // talking somewhere across the street.
  static platform::SynthScore TownCourt();
  // A beach: waves rolling in and drawing back over the sand, wind, a gull.
  static platform::SynthScore Beach();
};

}  // namespace hoopcraft
