/*
 * Holds a clip's sound as 16-bit samples, converted once from floats. Both constructors fix the
 * frame count at once, and both ways of filling the samples go through the same once flag, so
 * after that the vector no longer changes and the reference from Samples stays good for the clip's
 * life.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace hoopcraft::platform {
namespace {

std::vector<int16_t> Quantised(const std::vector<float>& samples) {
  std::vector<int16_t> held(samples.size());
  std::transform(samples.begin(), samples.end(), held.begin(), [](float sample) {
    // Clamped before scaling, since a larger value would not fit 16 bits. Rounds to nearest: 0.5
    // becomes 16383.5, held as 16384.
    return static_cast<int16_t>(
        std::lround(std::clamp(sample, -1.0f, 1.0f) * AudioClip::kFullScale));
  });
  return held;
}

}  // namespace

AudioClip::AudioClip(std::vector<float> samples, int sampleRate)
    : _sampleRate(sampleRate), _frameCount(samples.size()) {
  if (sampleRate <= 0) throw std::logic_error("an audio clip needs a positive sample rate");
  // Uses up the flag, so that Samples never calls the maker, which is empty here.
  std::call_once(_made, [&] { _samples = Quantised(samples); });
}

AudioClip::AudioClip(size_t frameCount, Maker maker, int sampleRate)
    : _sampleRate(sampleRate), _frameCount(frameCount), _maker(std::move(maker)) {
  if (sampleRate <= 0) throw std::logic_error("an audio clip needs a positive sample rate");
}

const std::vector<int16_t>& AudioClip::Samples() const {
  // Other threads that ask meanwhile wait here. If the maker throws or the count is wrong, the
  // flag stays unset and the next call tries again.
  std::call_once(_made, [this] {
    std::vector<float> made = _maker();
    if (made.size() != _frameCount) {
      throw std::logic_error("audio clip '" + Name() + "' was made with " +
                             std::to_string(made.size()) + " samples instead of " +
                             std::to_string(_frameCount));
    }
    _samples = Quantised(made);
  });
  return _samples;
}

}  // namespace hoopcraft::platform
