#pragma once

#include <cstdint>

#include "platform/audio/synth_score.h"

namespace hoopcraft::platform {

// The source of a synthesiser voice: a band-limited waveform (the saw and the square are
// smoothed at their jumps, so high notes do not alias into hiss) or a seeded noise. Samples
// are within −1…1.
class Oscillator {
 public:
  Oscillator(Waveform wave, uint32_t seed) : _wave(wave), _state(seed == 0 ? 1 : seed) {}

  // The next `count` samples; `cycles` is the frequency in cycles per sample (Hz / sample
  // rate).
  void Fill(float* out, long count, float cycles);

 private:
  float White() {
    // xorshift32: fast, and the same numbers on every machine.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) * (2.0f / 4294967296.0f) - 1.0f;
  }

  Waveform _wave;
  float _phase = 0;
  uint32_t _state;
  float _pink[3] = {0, 0, 0};
  float _brown = 0;
};

}  // namespace hoopcraft::platform
