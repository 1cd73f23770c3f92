#pragma once

#include "platform/audio/audio_mixer.h"

namespace hoopcraft {

namespace platform {
class AudioClip;
}

// How the sound manager plays one sound: the clip (nothing is played or stopped without one),
// the player's volume 0…1, looping, when above 0 the longest random start position in seconds
// (the start is drawn uniformly from 0 to it), and the volume setting it follows (the music
// and ambience slider, or the effects one).
struct AudioInfo {
  const platform::AudioClip* clip = nullptr;
  float volume = 1;
  bool loop = false;
  float randomMaxTime = 0;
  platform::AudioGroup group = platform::AudioGroup::Effects;
};

}  // namespace hoopcraft
