#include "platform/audio/oscillator.h"

#include <algorithm>
#include <numbers>

namespace hoopcraft::platform {
namespace {

// The correction that takes the step out of a jump at phase 0 for a waveform advancing `step`
// of a cycle per sample.
float PolyBlep(float phase, float step) {
  if (phase < step) {
    const float t = phase / step;
    return t + t - t * t - 1;
  }
  if (phase > 1 - step) {
    const float t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

// sin(2π·phase) for a phase in 0…1, by its series on the quarter wave: within 4e-6 of the
// library's, at a fraction of the cost.
float Sine(float phase) {
  float x = phase < 0.5f ? phase : phase - 1;
  if (x > 0.25f) {
    x = 0.5f - x;
  } else if (x < -0.25f) {
    x = -0.5f - x;
  }
  const float y = 2 * std::numbers::pi_v<float> * x;
  const float y2 = y * y;
  return y * (1 + y2 * (-1.0f / 6 + y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 / 362880))));
}

}  // namespace

void Oscillator::Fill(float* out, long count, float cycles) {
  const float step = std::clamp(cycles, 0.0f, 0.5f);
  float phase = _phase;
  auto advance = [&phase, step] {
    phase += step;
    if (phase >= 1) phase -= 1;
  };
  switch (_wave) {
    case Waveform::Sine:
      for (long i = 0; i < count; ++i, advance()) out[i] = Sine(phase);
      break;
    case Waveform::Triangle:
      for (long i = 0; i < count; ++i, advance()) {
        out[i] = 1 - 4 * (phase > 0.5f ? phase - 0.5f : 0.5f - phase);
      }
      break;
    case Waveform::Square:
      for (long i = 0; i < count; ++i, advance()) {
        float shifted = phase + 0.5f;
        if (shifted >= 1) shifted -= 1;
        out[i] = (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, step) - PolyBlep(shifted, step);
      }
      break;
    case Waveform::Saw:
      for (long i = 0; i < count; ++i, advance()) out[i] = 2 * phase - 1 - PolyBlep(phase, step);
      break;
    case Waveform::WhiteNoise:
      for (long i = 0; i < count; ++i) out[i] = White();
      break;
    case Waveform::PinkNoise: {
      // Three leaky sums of white noise approximate a −3 dB per octave slope.
      float b0 = _pink[0], b1 = _pink[1], b2 = _pink[2];
      for (long i = 0; i < count; ++i) {
        const float white = White();
        b0 = 0.99765f * b0 + white * 0.0990460f;
        b1 = 0.96300f * b1 + white * 0.2965164f;
        b2 = 0.57000f * b2 + white * 1.0526913f;
        out[i] = std::clamp((b0 + b1 + b2 + white * 0.1848f) * 0.22f, -1.0f, 1.0f);
      }
      _pink[0] = b0;
      _pink[1] = b1;
      _pink[2] = b2;
      break;
    }
    case Waveform::BrownNoise: {
      float brown = _brown;
      for (long i = 0; i < count; ++i) {
        brown = (brown + 0.02f * White()) / 1.02f;
        out[i] = std::clamp(brown * 3.5f, -1.0f, 1.0f);
      }
      _brown = brown;
      break;
    }
  }
  _phase = phase;
}

}  // namespace hoopcraft::platform
