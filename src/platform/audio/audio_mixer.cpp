#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace hoopcraft::platform {

void AudioMixer::SetMasterVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  const float previous = std::exchange(_masterVolume, volume);
  _recorder.Record("volume", {{"value", volume}, {"previous", previous}});
  ApplyMasterVolume(volume);
}

}  // namespace hoopcraft::platform
