/*
 * Composes two looping court backgrounds as lists of synthesized voices, described here rather
 * than rendered. Each score starts with a noise bed as long as the loop, then places shorter
 * voices over it at fixed times in seconds. A voice's release runs on after its length, so one
 * that starts late can carry over the seam into the loop's beginning.
 */
#include "feedback/ambiences.h"

#include <tuple>

namespace hoopcraft {

using platform::Envelope;
using platform::FilterKind;
using platform::Glide;
using platform::Lfo;
using platform::SynthScore;
using platform::SynthVoice;
using platform::Waveform;

namespace {

constexpr double kLoop = 24;
// Half the synthesizer's rate halves the samples of a 24-second loop, at the price of the top half
// of the frequency range.
constexpr int kRate = SynthScore::kSampleRate / 2;
// Sounds that last the whole loop fade in over this and their tail fades out over the same
// time across the seam: the two meet as a cross-fade.
constexpr float kSeamFade = 2;

// The last two modulations have the same type, so swapping wobble and tremolo in a call compiles
// and only changes the sound. With sustain at 1 the level holds between the two fades.
SynthVoice Bed(Waveform wave, float gain, platform::Filter filter, Lfo wobble, Lfo tremolo,
               uint32_t seed) {
  return {.wave = wave,
          .length = kLoop,
          .gain = gain,
          .envelope = {.attack = kSeamFade, .decay = 1, .sustain = 1, .release = kSeamFade},
          .filter = filter,
          .tremolo = tremolo,
          .wobble = wobble,
          .seed = seed};
}

// A swell rising and falling over `seconds`.
Envelope Swell(double seconds) {
  // Half the time goes to the attack and half to the release, so the voice using it must have a
  // length of `seconds / 2`: the release then starts just as the attack peaks.
  const auto half = static_cast<float>(seconds / 2);
  return {.attack = half, .decay = 1, .sustain = 1, .release = half};
}

}  // namespace

SynthScore Ambiences::TownCourt() {
  SynthScore score{.length = kLoop, .loop = true, .peak = 0.8f, .sampleRate = kRate};
  score.voices.push_back(Bed(Waveform::BrownNoise, 1,
                             {FilterKind::LowPass, Glide::Constant(170), 0.7f},
                             {.rate = 0.12f, .depth = 0.7f, .random = true},
                             {.rate = 0.09f, .depth = 0.45f, .random = true}, 201));
  // Cars going by: a broad swell whose pitch falls as it passes.
  for (const auto& [start, seconds, from, to, gain] : {std::tuple{1.5, 5.0, 900.0f, 420.0f, 0.5f},
                                                       {8.0, 4.0, 1100.0f, 480.0f, 0.4f},
                                                       {13.5, 6.0, 800.0f, 380.0f, 0.55f},
                                                       {19.0, 4.5, 1000.0f, 450.0f, 0.35f}}) {
    // The first car starts at 1.5, rises for 2.5 s and falls for 2.5 s, gone at 6.5. The cast
    // drops the seed's fraction (210 + 1.5 gives 211), so cars starting within the same whole
    // second would share their noise.
    score.voices.push_back({.wave = Waveform::PinkNoise,
                            .start = start,
                            .length = seconds / 2,
                            .gain = gain,
                            .envelope = Swell(seconds),
                            .filter = {FilterKind::BandPass, {from, to}, 0.8f},
                            .seed = static_cast<uint32_t>(210 + start)});
  }
  // A horn a few streets away.
  for (const auto& [hz, gain] : {std::tuple{392.0f, 0.07f}, {494.0f, 0.05f}}) {
    // Both tones share start and length, so they sound together as one chord, ending at 15.75 with
    // the release.
    score.voices.push_back(
        {.wave = Waveform::Square,
         .start = 15.2,
         .length = 0.45,
         .pitch = Glide::Constant(hz),
         .gain = gain,
         .envelope = {.attack = 0.02f, .decay = 1, .sustain = 1, .release = 0.1f},
         .filter = {FilterKind::LowPass, Glide::Constant(900), 0.7f}});
  }
  // Voices: noise through a moving vowel-like band, chopped into syllables, in bursts of talk.
  for (const auto& [start, seconds, band, gain] : {std::tuple{0.5, 6.0, 650.0f, 0.3f},
                                                   {4.0, 5.0, 1050.0f, 0.22f},
                                                   {9.5, 7.0, 800.0f, 0.28f},
                                                   {15.0, 5.5, 1200.0f, 0.2f},
                                                   {18.5, 6.5, 700.0f, 0.26f}}) {
    // The bursts overlap, so the talk rarely stops: the first lasts until 6.5 and the second
    // starts at 4. The last runs from 18.5 to 25, one second past the seam. Starts are multiplied
    // by 10 to keep the half seconds in the seed: 0.5 gives 235.
    score.voices.push_back({.wave = Waveform::PinkNoise,
                            .start = start,
                            .length = seconds / 2,
                            .pitch = Glide::Constant(1),
                            .gain = gain,
                            .envelope = Swell(seconds),
                            .filter = {FilterKind::BandPass, Glide::Constant(band), 3.5f},
                            .tremolo = {.rate = 4.5f, .depth = 0.95f, .random = true},
                            .wobble = {.rate = 3.2f, .depth = 0.6f, .random = true},
                            .seed = static_cast<uint32_t>(230 + start * 10)});
  }
  return score;
}

SynthScore Ambiences::Beach() {
  SynthScore score{.length = kLoop, .loop = true, .peak = 0.8f, .sampleRate = kRate};
  score.voices.push_back(Bed(Waveform::PinkNoise, 0.45f,
                             {FilterKind::BandPass, Glide::Constant(520), 0.9f},
                             {.rate = 0.2f, .depth = 1.1f, .random = true},
                             {.rate = 0.15f, .depth = 0.6f, .random = true}, 301));
  // A wave every six seconds: a rumbling rise that brightens as it breaks, then the hiss of
  // foam drawing back.
  for (int wave = 0; wave < 4; ++wave) {
    // Every second wave comes 0.4 s late, so the rhythm is not mechanical: 0, 6.4, 12 and 18.4.
    const double at = wave * 6.0 + (wave % 2 ? 0.4 : 0.0);
    // Steps of 3 leave room for the foam's `seed + 1` without meeting the next wave's seed.
    const auto seed = static_cast<uint32_t>(310 + wave * 3);
    score.voices.push_back({.wave = Waveform::BrownNoise,
                            .start = at,
                            .length = 2.6,
                            .gain = 1,
                            .envelope = {.attack = 2.2f, .decay = 1, .sustain = 1, .release = 3},
                            .filter = {FilterKind::LowPass, {300, 2200}, 0.7f},
                            .seed = seed});
    // The foam enters 0.3 s before the rise begins its release, so the one passes into the other.
    // It ends 5.9 s after the wave began; the last wave's foam therefore reaches 24.3, just over
    // the seam.
    score.voices.push_back({.wave = Waveform::WhiteNoise,
                            .start = at + 2.3,
                            .length = 1,
                            .gain = 0.22f,
                            .envelope = {.attack = 0.4f, .decay = 1, .sustain = 1, .release = 2.6f},
                            .filter = {FilterKind::HighPass, {2600, 4200}, 0.7f},
                            .tremolo = {.rate = 14, .depth = 0.6f, .random = true},
                            .seed = seed + 1});
  }
  // A gull, twice, far off.
  for (const double at : {9.2, 9.75}) {
    // Each call is over 0.36 s after its start, before the second begins 0.55 s after the first.
    score.voices.push_back(
        {.wave = Waveform::Sine,
         .start = at,
         .length = 0.28,
         .pitch = {1750, 1150},
         .gain = 0.08f,
         .envelope = {.attack = 0.03f, .decay = 0.3f, .sustain = 0.7f, .release = 0.08f},
         .vibrato = {.rate = 22, .depth = 1.2f}});
  }
  return score;
}

}  // namespace hoopcraft
