#pragma once

#include "platform/audio/synth_score.h"

namespace hoopcraft {

// The game's music: 32 seconds of a bright pop loop at 120 beats a minute (melody, off-beat
// chords, bass and drums over C – Am – F – G), written as step patterns and rendered round the
// loop so that it repeats without a seam.
class MusicTrack {
 public:
  MusicTrack() = delete;

  static platform::SynthScore Score();
};

}  // namespace hoopcraft
