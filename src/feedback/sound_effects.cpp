/*
 * Describes each sound effect as a short synth score: sines and triangles for the body of a sound,
 * filtered noise for its slaps and rustles, saws for the horn tunes. Each function builds a new
 * score from constants and shares no state, so they can be called in any order and give the same
 * result each time. Strike, Partial and Note supply the common voice shapes, which some callers
 * then adjust. Times are in seconds, and a voice without a start begins at 0. Every noise voice
 * has its own fixed seed, a rule to keep when adding one.
 */
#include "feedback/sound_effects.h"

#include <initializer_list>
#include <tuple>

#include "feedback/step_pattern.h"

namespace hoopcraft {

using platform::Envelope;
using platform::Filter;
using platform::FilterKind;
using platform::Glide;
using platform::Lfo;
using platform::SynthScore;
using platform::SynthVoice;
using platform::Waveform;

namespace {

// A struck, decaying sound with no held part: the shape of every knock, thud and ring.
Envelope Strike(float decay, float attack = 0.001f) {
  // The decay doubles as the release, so one number sets how fast the sound dies; with sustain at
  // 0 there is no level to hold in between.
  return {.attack = attack, .decay = decay, .sustain = 0, .release = decay};
}

// A struck partial of a ringing body (the rim, the hoop): a sine at `hz` dying away.
SynthVoice Partial(float hz, float decay, float gain, double start = 0) {
  // The voice lasts four decays, so a partial that dies faster is also shorter: a decay of 0.1
  // gives 0.4 seconds, 0.02 gives 0.08.
  return {.wave = Waveform::Sine,
          .start = start,
          .length = decay * 4,
          .pitch = Glide::Constant(hz),
          .gain = gain,
          .envelope = Strike(decay)};
}

// A held note of a melody: `wave` through a gentle low-pass.
SynthVoice Note(Waveform wave, const char* name, double start, double length, float gain,
                float brightness = 2400) {
  // Gives plain defaults; callers that want vibrato, a longer release or a moving filter change
  // the returned voice before adding it.
  return {.wave = wave,
          .start = start,
          .length = length,
          .pitch = Glide::Constant(StepPattern::Frequency(name)),
          .gain = gain,
          .envelope = {.attack = 0.01f, .decay = 0.3f, .sustain = 0.6f, .release = 0.08f},
          .filter = {FilterKind::LowPass, Glide::Constant(brightness), 0.8f}};
}

}  // namespace

SynthScore SoundEffects::Throw() {
  return {.length = 0.45,
          .voices =
              {
                  {.wave = Waveform::WhiteNoise,
                   .length = 0.2,
                   .gain = 1,
                   .envelope = {.attack = 0.11f, .decay = 0.1f, .sustain = 0.3f, .release = 0.16f},
                   .filter = {FilterKind::BandPass, {450, 1900}, 1.4f},
                   .seed = 11},
                  {.wave = Waveform::PinkNoise,
                   .start = 0.03,
                   .length = 0.16,
                   .gain = 0.5f,
                   .envelope = {.attack = 0.08f, .decay = 0.1f, .sustain = 0.2f, .release = 0.12f},
                   .filter = {FilterKind::LowPass, {900, 350}, 0.7f},
                   .seed = 12},
              },
          .peak = 0.8f};
}

// All three voices start together and are told apart by how long they last: the slap is over after
// 0.04 seconds, while the ring has 0.2 and the thump 0.25. The thump falls to less than half its
// pitch, the ring only by about a fifth.
SynthScore SoundEffects::GroundBounce() {
  return {.length = 0.4,
          .voices =
              {
                  // The thump of the floor, falling in pitch like a drum's.
                  {.wave = Waveform::Sine,
                   .length = 0.25,
                   .pitch = {120, 48},
                   .gain = 1,
                   .envelope = Strike(0.07f, 0.002f)},
                  // The ball's own hollow ring.
                  {.wave = Waveform::Sine,
                   .length = 0.2,
                   .pitch = {190, 150},
                   .gain = 0.45f,
                   .envelope = Strike(0.06f, 0.002f)},
                  // The slap of rubber on the boards.
                  {.wave = Waveform::WhiteNoise,
                   .length = 0.04,
                   .gain = 0.5f,
                   .envelope = Strike(0.012f),
                   .filter = {FilterKind::BandPass, Glide::Constant(1300), 0.9f},
                   .seed = 21},
              },
          .peak = 0.85f};
}

// The second partial, at 235 Hz, is the loudest, and the decays shorten as the pitch rises, so the
// four last 0.4, 0.28, 0.18 and 0.08 seconds. What remains at the end is the low 96 Hz, which
// makes it sound like wood and not like the rim.
SynthScore SoundEffects::BackboardKnock() {
  return {.length = 0.5,
          .voices = {Partial(96, 0.1f, 0.8f),
                     Partial(235, 0.07f, 1),
                     Partial(512, 0.045f, 0.55f),
                     Partial(1130, 0.02f, 0.25f),
                     {.wave = Waveform::WhiteNoise,
                      .length = 0.03,
                      .gain = 0.6f,
                      .envelope = Strike(0.01f),
                      .filter = {FilterKind::BandPass, Glide::Constant(900), 2.5f},
                      .seed = 31}},
          // A short slap-back: the hollow box behind the board.
          .echo = {.delay = 0.045, .feedback = 0.35f, .mix = 0.35f},
          .peak = 0.85f};
}

SynthScore SoundEffects::RimClang() {
  // Inharmonic partials, the high ones dying first: struck steel.
  SynthScore score{.length = 1.1, .peak = 0.8f};
  // The upper partials are about 2.37, 3.81, 5.62 and 7.89 times the lowest; whole multiples would
  // blend into one musical note. Each number needs its f suffix, since all the tuples in the list
  // must have the same type.
  for (const auto& [hz, decay, gain] : {std::tuple{470.0f, 0.45f, 1.0f},
                                        {1115.0f, 0.32f, 0.7f},
                                        {1790.0f, 0.22f, 0.5f},
                                        {2640.0f, 0.15f, 0.35f},
                                        {3710.0f, 0.1f, 0.22f}}) {
    score.voices.push_back(Partial(hz, decay, gain));
  }
  // The moment of contact: 0.02 seconds of noise above 2500 Hz, gone long before the partials.
  score.voices.push_back({.wave = Waveform::WhiteNoise,
                          .length = 0.02,
                          .gain = 0.6f,
                          .envelope = Strike(0.006f),
                          .filter = {FilterKind::HighPass, Glide::Constant(2500), 0.7f},
                          .seed = 41});
  return score;
}

// The main hiss sweeps down from 5200 to 2800 Hz as the ball passes through. The rustle enters
// 0.02 seconds later in a lower, fixed band, and its random tremolo breaks it into uneven grains
// where a regular one would buzz.
SynthScore SoundEffects::NetSwish() {
  return {
      .length = 0.6,
      .voices =
          {
              {.wave = Waveform::WhiteNoise,
               .length = 0.28,
               .gain = 1,
               .envelope = {.attack = 0.035f, .decay = 0.12f, .sustain = 0.4f, .release = 0.22f},
               .filter = {FilterKind::BandPass, {5200, 2800}, 0.9f},
               .seed = 51},
              // The strings rustling against each other.
              {.wave = Waveform::PinkNoise,
               .start = 0.02,
               .length = 0.25,
               .gain = 0.6f,
               .envelope = {.attack = 0.03f, .decay = 0.1f, .sustain = 0.3f, .release = 0.2f},
               .filter = {FilterKind::BandPass, Glide::Constant(1600), 1.5f},
               .tremolo = {.rate = 28, .depth = 0.7f, .random = true},
               .seed = 52},
          },
      .peak = 0.8f};
}

// Two notes, the second entering at 0.085 seconds while the first, 0.3 long, still rings, so they
// overlap. The higher one is held longer and ends at 0.535, inside the 0.75 of the score.
SynthScore SoundEffects::CoinChime() {
  SynthScore score{.length = 0.75, .peak = 0.75f};
  for (const auto& [name, start, length] :
       {std::tuple{"E6", 0.0, 0.3}, std::tuple{"B6", 0.085, 0.45}}) {
    // Looked up once because the overtone is derived from it: 2.01 times the note, slightly above
    // a true octave, so 1000 Hz would give 2010.
    const float hz = StepPattern::Frequency(name);
    score.voices.push_back({.wave = Waveform::Sine,
                            .start = start,
                            .length = length,
                            .pitch = Glide::Constant(hz),
                            .gain = 1,
                            .envelope = Strike(0.18f, 0.002f)});
    // A bell's bright overtone, gone quickly.
    score.voices.push_back({.wave = Waveform::Triangle,
                            .start = start,
                            .length = length * 0.5,
                            .pitch = Glide::Constant(hz * 2.01f),
                            .gain = 0.25f,
                            .envelope = Strike(0.06f, 0.002f)});
  }
  score.echo = {.delay = 0.11, .feedback = 0.2f, .mix = 0.2f};
  return score;
}

SynthScore SoundEffects::ButtonClick() {
  return {.length = 0.08,
          .voices = {{.wave = Waveform::Sine,
                      .length = 0.03,
                      .pitch = {1900, 1200},
                      .gain = 1,
                      .envelope = Strike(0.009f)},
                     {.wave = Waveform::WhiteNoise,
                      .length = 0.01,
                      .gain = 0.5f,
                      .envelope = Strike(0.003f),
                      .filter = {FilterKind::HighPass, Glide::Constant(3500), 0.7f},
                      .seed = 71}},
          .peak = 0.7f};
}

// Four notes step down by semitones, G4 to E4, and the last one sags further. The first three
// start at 0, 0.36 and 0.72 and last 0.26 each, which leaves a tenth of a second of silence
// between them.
SynthScore SoundEffects::LevelFailed() {
  SynthScore score{.length = 2.1, .peak = 0.8f};
  const char* notes[] = {"G4", "F#4", "F4"};
  for (int i = 0; i < 3; ++i) {
    SynthVoice note = Note(Waveform::Saw, notes[i], i * 0.36, 0.26, 1, 1100);
    // A muted horn's "wah": the filter opens on each note.
    note.filter = {FilterKind::LowPass, {380, 1500}, 1.6f};
    score.voices.push_back(note);
  }
  // Starts at 3 * 0.36 = 1.08, so it keeps the spacing of the loop; change both together. It ends
  // at 1.83, and even with the 0.25 release added it reaches 2.08, within the score's 2.1 seconds.
  SynthVoice last = Note(Waveform::Saw, "E4", 1.08, 0.75, 1);
  // Slides down one more semitone during the note, while the filter closes instead of opening as
  // it did before.
  last.pitch = {StepPattern::Frequency("E4"), StepPattern::Frequency("D#4")};
  last.envelope.release = 0.25f;
  last.filter = {FilterKind::LowPass, {1500, 420}, 1.6f};
  last.vibrato = {.rate = 5.5f, .depth = 0.35f};
  score.voices.push_back(last);
  return score;
}

// A quick run of three notes, 0.12 seconds apart and 0.09 long, leads into a held C6 with its
// chord.
SynthScore SoundEffects::DailyGiftFanfare() {
  SynthScore score{.length = 1.7, .peak = 0.8f};
  const char* rising[] = {"C5", "E5", "G5"};
  for (int i = 0; i < 3; ++i) {
    score.voices.push_back(Note(Waveform::Saw, rising[i], i * 0.12, 0.09, 0.8f, 2600));
  }
  // Begins at 3 * 0.12 = 0.36, the next place in the run. The chord below uses the same start,
  // length and release, so the two enter and fade as one.
  SynthVoice top = Note(Waveform::Saw, "C6", 0.36, 0.8, 1, 3200);
  top.vibrato = {.rate = 6, .depth = 0.15f};
  top.envelope.release = 0.3f;
  score.voices.push_back(top);
  // The chord under the last note.
  for (const char* name : {"C5", "E5", "G5"}) {
    SynthVoice pad = Note(Waveform::Triangle, name, 0.36, 0.8, 0.45f);
    pad.envelope.release = 0.3f;
    score.voices.push_back(pad);
  }
  // A sparkle on top.
  for (int i = 0; i < 4; ++i) {
    // The sparkles start at 0.5, 0.57, 0.64 and 0.71, inside the held chord, and alternate C7, G7,
    // C7, G7.
    score.voices.push_back({.wave = Waveform::Sine,
                            .start = 0.5 + i * 0.07,
                            .length = 0.15,
                            .pitch = Glide::Constant(StepPattern::Frequency(i % 2 ? "G7" : "C7")),
                            .gain = 0.18f,
                            .envelope = Strike(0.07f, 0.002f)});
  }
  score.echo = {.delay = 0.16, .feedback = 0.25f, .mix = 0.22f};
  return score;
}

// Three stages overlap so that they pass for one movement: the squeak runs from 0 to 0.09, the
// push starts at 0.05 and the rush of air at 0.06. The squeak rises in pitch, and its fast vibrato
// roughens it; the push falls from 95 to 60 Hz.
SynthScore SoundEffects::DefenderJump() {
  return {.length = 0.5,
          .voices =
              {
                  // The shoe squeaking on the court.
                  {.wave = Waveform::Sine,
                   .length = 0.09,
                   .pitch = {1850, 2650},
                   .gain = 0.5f,
                   .envelope = {.attack = 0.006f, .decay = 0.2f, .sustain = 0.8f, .release = 0.03f},
                   .vibrato = {.rate = 38, .depth = 0.8f}},
                  // The push off the floor.
                  {.wave = Waveform::Sine,
                   .start = 0.05,
                   .length = 0.12,
                   .pitch = {95, 60},
                   .gain = 1,
                   .envelope = Strike(0.05f, 0.003f)},
                  // The body going up through the air.
                  {.wave = Waveform::PinkNoise,
                   .start = 0.06,
                   .length = 0.16,
                   .gain = 0.55f,
                   .envelope = {.attack = 0.07f, .decay = 0.1f, .sustain = 0.3f, .release = 0.15f},
                   .filter = {FilterKind::BandPass, {500, 1400}, 1.2f},
                   .seed = 101},
              },
          .peak = 0.8f};
}

// A duller relative of the rim's clang: the partials start lower, at 310 Hz against 470, and die
// sooner, a falling thud from 125 to 70 Hz gives weight, and the contact noise keeps what lies
// below 1800 Hz where the rim's keeps what lies above 2500.
SynthScore SoundEffects::HoopHit() {
  SynthScore score{.length = 0.9, .peak = 0.85f};
  score.voices = {Partial(310, 0.3f, 0.8f),
                  Partial(790, 0.18f, 0.55f),
                  Partial(1290, 0.11f, 0.35f),
                  {.wave = Waveform::Sine,
                   .length = 0.15,
                   .pitch = {125, 70},
                   .gain = 1,
                   .envelope = Strike(0.06f, 0.002f)},
                  {.wave = Waveform::WhiteNoise,
                   .length = 0.03,
                   .gain = 0.6f,
                   .envelope = Strike(0.012f),
                   .filter = {FilterKind::LowPass, Glide::Constant(1800), 0.7f},
                   .seed = 111}};
  return score;
}

}  // namespace hoopcraft
