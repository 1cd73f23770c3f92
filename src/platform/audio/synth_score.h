#pragma once

#include <cstdint>
#include <vector>

namespace hoopcraft::platform {

// What a synthesised sound is made of, as plain data: voices (an oscillator or a noise source,
// through a filter, shaped by an envelope) placed in time, mixed, optionally echoed, and
// scaled to a peak. Synthesizer renders it. Times are seconds, frequencies Hz.

enum class Waveform { Sine, Triangle, Square, Saw, WhiteNoise, PinkNoise, BrownNoise };

// A value moving from `from` to `to` over the voice's sounding time (its gate plus release),
// along an exponential curve for positive values (so that pitch and cutoff glide evenly in
// octaves), linearly otherwise.
struct Glide {
  float from = 440;
  float to = 440;

  static Glide Constant(float value) { return {value, value}; }
};

// Rises linearly over `attack`, falls from 1 towards `sustain` with the time constant `decay`
// while the gate is open, then falls linearly to silence over `release`.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.2f;
  float sustain = 1;
  float release = 0.02f;
};

enum class FilterKind { None, LowPass, HighPass, BandPass };

struct Filter {
  FilterKind kind = FilterKind::None;
  Glide cutoff = Glide::Constant(1000);
  // The quality factor: 0.707 is flat, higher rings at the cutoff.
  float resonance = 0.707f;
};

// A slow modulation: a sine, or (random) a smooth wander through a new random value each
// cycle. What `depth` means depends on the target: a share of the level for the tremolo,
// semitones for the vibrato, octaves for the cutoff's wobble.
struct Lfo {
  float rate = 0;
  float depth = 0;
  bool random = false;
};

struct SynthVoice {
  Waveform wave = Waveform::Sine;
  double start = 0;
  // How long the gate stays open; the voice sounds for length + release.
  double length = 0.1;
  Glide pitch;
  float gain = 1;
  Envelope envelope;
  Filter filter;
  Lfo tremolo;
  Lfo vibrato;
  Lfo wobble;
  // Seeds the noise and the random modulations.
  uint32_t seed = 1;
};

// A feedback delay on the whole mix; off when `mix` is 0.
struct Echo {
  double delay = 0.3;
  float feedback = 0.3f;
  float mix = 0;
};

struct SynthScore {
  static constexpr int kSampleRate = 44100;

  double length = 1;
  // A looped sound is rendered round a circle: whatever sounds past the end (a note's tail,
  // an echo) comes back in at the start, so the loop has no seam.
  bool loop = false;
  std::vector<SynthVoice> voices;
  Echo echo;
  // The loudest sample after mixing is scaled to this (silence stays silence).
  float peak = 0.9f;
  // Distant, dull sounds lose nothing at half the rate, and cost half as much to make.
  int sampleRate = kSampleRate;
};

}  // namespace hoopcraft::platform
