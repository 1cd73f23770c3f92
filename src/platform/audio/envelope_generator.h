#pragma once

#include "platform/audio/synth_score.h"

namespace hoopcraft::platform {

// Steps an Envelope sample by sample: attack, decay towards the sustain level while the gate
// is open, then a linear release that ends exactly at silence.
class EnvelopeGenerator {
 public:
  EnvelopeGenerator(const Envelope& envelope, double gateSeconds, int sampleRate);

  // Inline: it runs once a sample for every voice.
  float Next() {
    if (_index >= _gateSamples + _releaseSamples) return 0;
    if (_index == _gateSamples) _releaseStep = _level / static_cast<float>(_releaseSamples);
    ++_index;
    if (_index > _gateSamples) {
      _level = _level > _releaseStep ? _level - _releaseStep : 0.0f;
      return _level;
    }
    if (_attacking) {
      _level += _attackStep;
      if (_level >= 1) {
        _level = 1;
        _attacking = false;
      }
      return _level;
    }
    _level = _sustain + (_level - _sustain) * _decayFactor;
    return _level;
  }
  // Samples until the release is over.
  long SoundingSamples() const { return _gateSamples + _releaseSamples; }

 private:
  float _attackStep;
  float _decayFactor;
  float _sustain;
  long _gateSamples;
  long _releaseSamples;
  long _index = 0;
  float _level = 0;
  float _releaseStep = 0;
  bool _attacking = true;
};

}  // namespace hoopcraft::platform
