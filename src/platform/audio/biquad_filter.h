#pragma once

#include "platform/audio/synth_score.h"

namespace hoopcraft::platform {

// A second-order filter (the audio cookbook's low-pass, high-pass and band-pass), tuned again
// whenever its cutoff moves.
class BiquadFilter {
 public:
  explicit BiquadFilter(FilterKind kind) : _kind(kind) {}

  // `cutoff` in cycles per sample (Hz / sample rate), kept below the Nyquist limit.
  void Tune(float cutoff, float resonance);
  // Filters `count` samples in place.
  void Process(float* samples, long count);

 private:
  FilterKind _kind;
  float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
  float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

}  // namespace hoopcraft::platform
