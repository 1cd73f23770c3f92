#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/shared/asset.h"

namespace hoopcraft::platform {

// A sound: mono PCM at a sample rate, given in −1…1 and held as 16-bit integers (what the
// sound card plays; floats would take twice the memory for nothing a player can hear). A shared
// asset, created in the registry (which names it) and alive for the whole run, so that audio
// sources hold it by plain pointer.
//
// A clip is either given its samples or told how to make them. A clip to be made knows its
// length at once and makes its samples the first time anyone asks for them (safe from any
// thread), so that a run that only records its sounds never spends the time.
class AudioClip : public Asset {
 public:
  static constexpr int kSampleRate = 44100;
  // Full scale: a sample of 1 is held as this, −1 as its negative.
  static constexpr int kFullScale = 32767;
  // Must return exactly the promised number of samples, in −1…1 (beyond it they are clipped).
  using Maker = std::function<std::vector<float>()>;

  explicit AudioClip(std::vector<float> samples, int sampleRate = kSampleRate);
  AudioClip(size_t frameCount, Maker maker, int sampleRate = kSampleRate);

  int SampleRate() const { return _sampleRate; }
  size_t FrameCount() const { return _frameCount; }
  // Seconds.
  double Length() const { return static_cast<double>(_frameCount) / _sampleRate; }
  // Makes the samples on the first call; a maker that breaks its promise is a setup error
  // (std::logic_error).
  const std::vector<int16_t>& Samples() const;

 private:
  int _sampleRate;
  size_t _frameCount;
  Maker _maker;
  mutable std::once_flag _made;
  mutable std::vector<int16_t> _samples;
};

}  // namespace hoopcraft::platform
