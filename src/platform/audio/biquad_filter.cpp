/*
 * A second-order filter run in place over blocks of samples. Tune works out the five coefficients
 * for the filter's kind and Process applies them, carrying the last two inputs and outputs from
 * block to block so that the joins do not click. With kind None both return at once and the
 * samples pass unchanged.
 */
#include "platform/audio/biquad_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hoopcraft::platform {

void BiquadFilter::Tune(float cutoff, float resonance) {
  if (_kind == FilterKind::None) return;
  // The cutoff is a fraction of the sample rate. Held below one half, it keeps the sine, and so
  // alpha, positive, and a0 above 1 for the divisions below.
  const float w = 2 * std::numbers::pi_v<float> * std::clamp(cutoff, 1e-5f, 0.49f);
  const float cosW = std::cos(w);
  const float alpha = std::sin(w) / (2 * std::max(resonance, 0.05f));
  const float a0 = 1 + alpha;
  float b0 = 0, b1 = 0, b2 = 0;
  switch (_kind) {
    case FilterKind::LowPass:
      b0 = b2 = (1 - cosW) / 2;
      b1 = 1 - cosW;
      break;
    case FilterKind::HighPass:
      b0 = b2 = (1 + cosW) / 2;
      b1 = -(1 + cosW);
      break;
    case FilterKind::BandPass:
      // Peak gain 1 at the cutoff, whatever the resonance.
      b0 = alpha;
      b1 = 0;
      b2 = -alpha;
      break;
    case FilterKind::None:
      return;
  }
  // Dividing by a0 lets Process leave it out. Low-pass at cutoff 0.25 and resonance 1: alpha 0.5,
  // a0 1.5, so b0 = 1/3, b1 = 2/3, a1 = 0, a2 = 1/3.
  _b0 = b0 / a0;
  _b1 = b1 / a0;
  _b2 = b2 / a0;
  _a1 = -2 * cosW / a0;
  _a2 = (1 - alpha) / a0;
}

void BiquadFilter::Process(float* samples, long count) {
  if (_kind == FilterKind::None) return;
  // The state in locals, so that it stays in registers across the loop.
  float x1 = _x1, x2 = _x2, y1 = _y1, y2 = _y2;
  for (long i = 0; i < count; ++i) {
    const float input = samples[i];
    const float output = _b0 * input + _b1 * x1 + _b2 * x2 - _a1 * y1 - _a2 * y2;
    // Older values move first, or x2 and y2 would get the new sample.
    x2 = x1;
    x1 = input;
    y2 = y1;
    y1 = output;
    samples[i] = output;
  }
  _x1 = x1;
  _x2 = x2;
  _y1 = y1;
  _y2 = y2;
}

}  // namespace hoopcraft::platform
