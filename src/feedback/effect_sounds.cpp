/*
 * Computes the rain loop and the cheer as float samples, by shaping seeded noise and buzzes with
 * small filters and envelopes. Clip looks in the registry first and otherwise adds a clip with its
 * length and a function that makes the samples; Create does this for both. Each sound draws from
 * one Noise in a fixed order, so adding, removing or moving a draw changes everything after it.
 * The length given to the registry and the one computed in Rain or Cheer come from the same
 * constants and must stay equal.
 */
#include "feedback/effect_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <stdexcept>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/shared/asset_registry.h"

namespace hoopcraft {
namespace {

// A fixed sequence of noise, so that the sounds come out the same on every run.
class Noise {
 public:
  // The seed must not be 0: shifting and xoring zero gives zero again, and Next would return −1
  // for ever.
  explicit Noise(uint32_t seed) : _state(seed) {}
  // Uniform in [−1, 1).
  float Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
  }
  // Uses up one draw. A draw of 0 gives the middle: Between(190, 330) is then 260.
  float Between(float low, float high) { return low + (high - low) * (Next() * 0.5f + 0.5f); }

 private:
  uint32_t _state;
};

// A second-order band-pass filter (constant peak gain), as in the usual audio cookbook.
class BandPass {
 public:
  // Turns the centre frequency into an angle per sample and divides all terms by a0, so Filter
  // need not. A higher `q` gives a narrower band. The centre must lie below half the sample rate.
  // The middle input term of this filter is zero, hence no _b1.
  BandPass(float centre, float q, int sampleRate) {
    const float w = glm::two_pi<float>() * centre / static_cast<float>(sampleRate);
    const float alpha = std::sin(w) / (2 * q);
    const float a0 = 1 + alpha;
    _b0 = alpha / a0;
    _b2 = -alpha / a0;
    _a1 = -2 * std::cos(w) / a0;
    _a2 = (1 - alpha) / a0;
  }
  float Filter(float x) {
    const float y = _b0 * x + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    // The older value is saved before the newer one overwrites it. This memory makes every filter
    // belong to one signal; sharing one would mix two sounds.
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
  }

 private:
  float _b0 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
  float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// A one-pole low-pass: `cutoff` in hertz.
class Smooth {
 public:
  Smooth(float cutoff, int sampleRate)
      : _k(1 - std::exp(-glm::two_pi<float>() * cutoff / static_cast<float>(sampleRate))) {}
  // Moves a fixed share of the way to the input each time; the lower the cutoff, the smaller the
  // share and the slower the drift.
  float Filter(float x) { return _y += _k * (x - _y); }

 private:
  float _k;
  float _y = 0;
};

void Normalise(std::vector<float>& samples, float peak) {
  float loudest = 0;
  for (const float s : samples) loudest = std::max(loudest, std::fabs(s));
  // Silence stays silence; without this the next line would divide by zero. Otherwise a loudest
  // sample of 1.5 and a peak of 0.6 scale everything by 0.4.
  if (loudest <= 0) return;
  for (float& s : samples) s *= peak / loudest;
}

// Rounds instead of cutting off, since a product such as 0.3 × 44100 may land just below the whole
// number. `seconds` must not be negative.
size_t Samples(double seconds, int sampleRate) {
  return static_cast<size_t>(std::lround(seconds * sampleRate));
}

// Rain: a hiss that swells and settles like gusts, and drops ticking through it.
std::vector<float> RainBody(size_t count, int sampleRate) {
  std::vector<float> out(count, 0.0f);
  Noise noise(0x5eed1234U);
  BandPass hiss(2200, 0.5f, sampleRate);
  Smooth gust(0.6f, sampleRate);
  const auto rate = static_cast<float>(sampleRate);
  for (size_t i = 0; i < count; ++i) {
    // The sine alone moves between 0.5 and 1, and the slow noise adds irregular gusts. It makes
    // 0.31 × 4 = 1.24 turns in the loop, not a whole number, so the ends meet only through the
    // cross-fade in Rain.
    const float swell = 0.75f + 0.25f * std::sin(glm::two_pi<float>() * 0.31f * i / rate) +
                        0.6f * gust.Filter(noise.Next());
    out[i] = 0.3f * hiss.Filter(noise.Next()) * swell;
  }
  // Drops: short taps of bright noise, about seventy a second.
  const size_t drops = static_cast<size_t>(70 * count / static_cast<size_t>(sampleRate));
  // The count follows the buffer's length: 4 s of loop and 0.3 s of tail give 70 × 4.3 = 301
  // drops.
  for (size_t d = 0; d < drops; ++d) {
    const auto start = static_cast<size_t>(noise.Between(0, static_cast<float>(count)));
    const float loudness = noise.Between(0.05f, 0.35f);
    const float decay = noise.Between(0.002f, 0.008f) * rate;
    BandPass ring(noise.Between(1500, 5000), 4, sampleRate);
    // After five decay times the tap is down to e^−5, under 1% of its start, so cutting it there
    // is not heard. A drop near the end is cut by the buffer instead.
    const auto length = static_cast<size_t>(decay * 5);
    for (size_t k = 0; k < length && start + k < count; ++k) {
      const float envelope = std::exp(-static_cast<float>(k) / decay);
      out[start + k] += loudness * envelope * ring.Filter(noise.Next());
    }
  }
  return out;
}

}  // namespace

std::vector<float> EffectSounds::Rain(int sampleRate) {
  const size_t length = Samples(kRainSeconds, sampleRate);
  const size_t fade = Samples(0.3, sampleRate);
  std::vector<float> body = RainBody(length + fade, sampleRate);
  // The extra tail is laid over the start, fading across, so that the loop has no seam.
  std::vector<float> loop(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(length));
  for (size_t i = 0; i < fade; ++i) {
    // At i = 0 only the tail is heard, and body[length] is the sample that follows the loop's last
    // one, so the jump back runs on smoothly.
    const float blend = static_cast<float>(i) / static_cast<float>(fade);
    loop[i] = loop[i] * blend + body[length + i] * (1 - blend);
  }
  // Comes after the cross-fade, which can change the loudest sample.
  Normalise(loop, 0.6f);
  return loop;
}

std::vector<float> EffectSounds::Cheer(int sampleRate) {
  const size_t length = Samples(kCheerSeconds, sampleRate);
  const auto rate = static_cast<float>(sampleRate);
  std::vector<float> out(length, 0.0f);
  Noise noise(0xc4ee7U);
  // The popper: a thump of noise, gone in a few hundredths of a second.
  BandPass thump(900, 0.8f, sampleRate);
  for (size_t i = 0; i < Samples(0.06, sampleRate); ++i) {
    out[i] +=
        0.9f * std::exp(-static_cast<float>(i) / (0.008f * rate)) * thump.Filter(noise.Next());
  }
  // Voices: rising "whoo"s, each a buzz through two vowel resonances.
  for (int voice = 0; voice < 9; ++voice) {
    const float start = noise.Between(0.04f, 0.3f);
    const float pitch = noise.Between(190, 330);
    const float rise = noise.Between(1.15f, 1.5f);
    const float end = noise.Between(1.4f, 2.3f);
    BandPass low(noise.Between(650, 850), 5, sampleRate);
    BandPass high(noise.Between(1100, 1700), 6, sampleRate);
    float phase = 0;
    // `end` counts from the voice's own start, so a late, long voice (0.3 + 2.3 = 2.6 s) would
    // pass the clip's 2.4 s; the loop's bound stops it.
    for (size_t i = Samples(start, sampleRate); i < length; ++i) {
      const float t = static_cast<float>(i) / rate - start;
      if (t > end) break;
      const float climb = std::min(t / 0.35f, 1.0f);
      // The pitch climbs for 0.35 s, then holds: 200 Hz with a rise of 1.5 settles at 300 Hz,
      // wavering by 2% (6 Hz).
      const float frequency = pitch * (1 + (rise - 1) * climb) *
                              (1 + 0.02f * std::sin(glm::two_pi<float>() * 5.5f * t));
      // Adds up the phase step by step because the frequency keeps changing; working it out from t
      // alone would make the wave jump. Keeping only the fraction preserves precision.
      phase += frequency / rate;
      phase -= std::floor(phase);
      const float buzz = 2 * phase - 1 + 0.15f * noise.Next();
      const float envelope = std::min(t / 0.12f, 1.0f) * std::max(0.0f, 1 - t / end);
      out[i] += 0.12f * envelope * (low.Filter(buzz) + 0.7f * high.Filter(buzz));
    }
  }
  // Hands: claps scattered through the cheer, thinning towards its end.
  for (int clap = 0; clap < 70; ++clap) {
    const float at = noise.Between(0.1f, static_cast<float>(kCheerSeconds) - 0.1f);
    // The thinning is in loudness, not in number: a clap halfway through, at 1.2 s, has half its
    // drawn strength.
    const float loudness = noise.Between(0.1f, 0.3f) * (1 - at / static_cast<float>(kCheerSeconds));
    BandPass snap(noise.Between(1200, 2500), 1.5f, sampleRate);
    const size_t first = Samples(at, sampleRate);
    for (size_t k = 0; k < Samples(0.03, sampleRate) && first + k < length; ++k) {
      const float envelope = std::exp(-static_cast<float>(k) / (0.004f * rate));
      out[first + k] += loudness * envelope * snap.Filter(noise.Next());
    }
  }
  // The last tenth of a second fades to silence.
  const size_t tail = Samples(0.1, sampleRate);
  // Runs backwards from the last sample, which gets factor 0, so the clip ends without a click.
  for (size_t i = 0; i < tail; ++i) out[length - 1 - i] *= static_cast<float>(i) / tail;
  Normalise(out, 0.8f);
  return out;
}

void EffectSounds::Create(platform::AssetRegistry& assets) {
  Clip(assets, kRain);
  Clip(assets, kCheer);
}

const platform::AudioClip& EffectSounds::Clip(platform::AssetRegistry& assets,
                                              std::string_view name) {
  if (const auto* clip = assets.Find<platform::AudioClip>(name)) return *clip;
  const int rate = platform::AudioClip::kSampleRate;
  if (name == kRain) {
    // The length is given now, while the samples come later from the function. It holds its own
    // copy of `rate`, since this call may be over by then.
    return assets.Create<platform::AudioClip>(std::string(name), Samples(kRainSeconds, rate),
                                              [rate] { return Rain(rate); });
  }
  if (name == kCheer) {
    return assets.Create<platform::AudioClip>(std::string(name), Samples(kCheerSeconds, rate),
                                              [rate] { return Cheer(rate); });
  }
  throw std::logic_error("no effect sound named '" + std::string(name) + "'");
}

}  // namespace hoopcraft
