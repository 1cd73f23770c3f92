/*
 * Turns an envelope's times in seconds into the per-sample step, factor and counts that Next()
 * works through.
 */
#include "platform/audio/envelope_generator.h"

#include <algorithm>
#include <cmath>

namespace hoopcraft::platform {

// A zero attack peaks on the first sample; the release keeps at least one sample because Next()
// divides by it.
EnvelopeGenerator::EnvelopeGenerator(const Envelope& envelope, double gateSeconds, int sampleRate)
    : _attackStep(envelope.attack > 0 ? 1.0f / (envelope.attack * static_cast<float>(sampleRate))
                                      : 1.0f),
      _decayFactor(envelope.decay > 0
                       ? std::exp(-1.0f / (envelope.decay * static_cast<float>(sampleRate)))
                       : 0.0f),
      _sustain(std::clamp(envelope.sustain, 0.0f, 1.0f)),
      _gateSamples(std::lround(std::max(gateSeconds, 0.0) * sampleRate)),
      _releaseSamples(std::max(1L, std::lround(std::max(envelope.release, 0.0f) * sampleRate))) {}

}  // namespace hoopcraft::platform
