#pragma once

#include "platform/app/engine.h"

namespace hoopcraft::platform {

// The master output of all audio. Every change of the master volume is recorded (kind
// "volume", fields "value" and "previous"); a backend also applies it to its device.
class AudioMixer : public EngineService {
 public:
  explicit AudioMixer(Recorder& recorder) : _recorder(recorder) {}

  float MasterVolume() const { return _masterVolume; }
  // Clamped to 0…1. Setting the value it already has is recorded too, so that a reader of the
  // record sees each time the game applied the setting.
  void SetMasterVolume(float volume);

 protected:
  // Device output; the recording-only mixer plays nothing.
  virtual void ApplyMasterVolume(float /*volume*/) {}

 private:
  Recorder& _recorder;
  float _masterVolume = 1.0f;
};

}  // namespace hoopcraft::platform
