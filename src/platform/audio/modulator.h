#pragma once

#include <cstdint>

#include "platform/audio/synth_score.h"

namespace hoopcraft::platform {

// Runs an Lfo at control rate: Advance moves it on by some seconds and gives its value in
// −1…1 (0 when it is off).
class Modulator {
 public:
  Modulator(const Lfo& lfo, uint32_t seed);

  float Advance(double seconds);
  float Depth() const { return _lfo.depth; }
  bool IsOn() const { return _lfo.rate > 0 && _lfo.depth != 0; }

 private:
  float NextTarget();

  Lfo _lfo;
  double _phase = 0;
  uint32_t _state;
  float _from = 0;
  float _to = 0;
};

}  // namespace hoopcraft::platform
