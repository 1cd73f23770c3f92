/*
 * Computes a slow control value from a phase counted in cycles: a sine, or a glide between seeded
 * pseudo-random targets.
 */
#include "platform/audio/modulator.h"

#include <cmath>
#include <numbers>

namespace hoopcraft::platform {

Modulator::Modulator(const Lfo& lfo, uint32_t seed)
    : _lfo(lfo), _state(seed * 2654435761u + 12345u) {
  // Xorshift turns zero into zero, so a zero state would give −1 for every target.
  if (_state == 0) _state = 1;
  if (_lfo.random) {
    _from = NextTarget();
    _to = NextTarget();
  }
}

float Modulator::NextTarget() {
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  return static_cast<float>(_state) * (2.0f / 4294967296.0f) - 1.0f;
}

float Modulator::Advance(double seconds) {
  if (!IsOn()) return 0;
  _phase += seconds * _lfo.rate;
  if (!_lfo.random) {
    _phase -= std::floor(_phase);
    return static_cast<float>(std::sin(2 * std::numbers::pi * _phase));
  }
  // A step may span several cycles: phase 2.3 draws two targets and leaves 0.3.
  while (_phase >= 1) {
    _phase -= 1;
    _from = _to;
    _to = NextTarget();
  }
  // A half-cosine from one value to the next: smooth, with no corners at the cycle's ends.
  const float t = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * _phase));
  return _from + (_to - _from) * t;
}

}  // namespace hoopcraft::platform
