/*
 * Builds the score as a flat list of synth voices, in seconds from the loop's start. Four helpers
 * each walk the bars or phrases, turn step numbers from the patterns above them into start times,
 * and append their voices to the one score they are handed. They read nothing from each other, so
 * only the drums' noise seeds depend on an order, and that order lies within their own helper.
 * Score sets the length, echo and peak around them.
 */
#include "feedback/music_track.h"

#include <array>
#include <string_view>

#include "feedback/step_pattern.h"

namespace hoopcraft {

using platform::Envelope;
using platform::FilterKind;
using platform::Glide;
using platform::SynthScore;
using platform::SynthVoice;
using platform::Waveform;

namespace {

constexpr double kBeat = 0.5;  // 120 beats a minute
constexpr double kEighth = kBeat / 2;
constexpr double kSixteenth = kBeat / 4;
constexpr int kBars = 16;
// Four beats of 0.5 make 2 seconds, so the 16 bars last 32 seconds and one melody phrase of four
// bars lasts 8.
constexpr double kBar = 4 * kBeat;

// Four phrases of four bars; eighth notes.
constexpr std::array<std::string_view, 4> kMelody = {
    "E5 - G5 - A5 G5 E5 - | C5 - E5 - D5 C5 A4 - | A4 - C5 - F5 - E5 D5 | D5 - - - G4 - . .",
    "E5 - G5 - A5 G5 E5 - | C5 - E5 - D5 C5 A4 - | A4 - C5 - F5 - A5 G5 | G5 - - - . . . .",
    "C6 - B5 A5 G5 - E5 - | A5 - G5 E5 C5 - E5 - | F5 - E5 D5 C5 - A4 C5 | D5 - E5 - D5 - B4 -",
    "E5 - G5 - A5 G5 E5 - | C5 - E5 - D5 C5 A4 - | A4 - C5 - F5 - E5 D5 | D5 - - - B4 - D5 .",
};

// One bar of bass (eighths) and the chord (three notes) of each chord of the progression.
struct Chord {
  std::string_view bass;
  std::array<const char*, 3> notes;
};
// One chord per bar, picked with bar % 4, so the four go round four times in 16 bars. Each bass
// line has to fill eight eighths: a longer one would run into the next chord's bar.
constexpr std::array<Chord, 4> kProgression = {{
    {"C2 - C3 C2 . C2 G2 A#2", {"C4", "E4", "G4"}},
    {"A1 - A2 A1 . A1 E2 G2", {"A3", "C4", "E4"}},
    {"F1 - F2 F1 . F1 C2 D#2", {"A3", "C4", "F4"}},
    {"G1 - G2 G1 . G1 D2 F2", {"B3", "D4", "G4"}},
}};

// Sixteenths: k kick, s snare, h closed hat, o open hat. The fourth bar of each phrase fills.
constexpr std::string_view kGroove = "k.h.s.h.k.hkshoh";
// Sixteen characters, one per sixteenth, as in the groove. A character names one drum, so two
// drums cannot fall on the same step within a line.
constexpr std::string_view kFill = "k.h.s.h.k.s.ssss";

// Phrase p starts at p * 8 seconds, and a note's step counts eighths from there: step 4 of the
// second phrase sounds at 8 + 4 * 0.25 = 9 seconds. Taking 0.03 off each length separates a note
// from the next, so one step lasts 0.22 seconds and two last 0.47.
void AddMelody(SynthScore& score) {
  for (size_t phrase = 0; phrase < kMelody.size(); ++phrase) {
    const double at = static_cast<double>(phrase) * 4 * kBar;
    for (const StepPattern::Note& note : StepPattern::Notes(kMelody[phrase])) {
      score.voices.push_back(
          {.wave = Waveform::Square,
           .start = at + note.step * kEighth,
           .length = note.steps * kEighth - 0.03,
           .pitch = Glide::Constant(note.frequency),
           .gain = 0.32f,
           .envelope = {.attack = 0.008f, .decay = 0.25f, .sustain = 0.55f, .release = 0.09f},
           .filter = {FilterKind::LowPass, Glide::Constant(2600), 0.7f},
           .vibrato = {.rate = 5, .depth = 0.1f}});
    }
  }
}

// Adds three voices, one per chord note, on each of the 64 beats. The added eighth moves a stab
// off the beat: bar 5, beat 2 (both counted from 0) gives 10 + 1 + 0.25 = 11.25 seconds.
void AddChords(SynthScore& score) {
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kProgression[static_cast<size_t>(bar % 4)];
    // Off-beat stabs, one on each "and".
    for (int beat = 0; beat < 4; ++beat) {
      for (const char* name : chord.notes) {
        score.voices.push_back(
            {.wave = Waveform::Triangle,
             .start = bar * kBar + beat * kBeat + kEighth,
             .length = 0.1,
             .pitch = Glide::Constant(StepPattern::Frequency(name)),
             .gain = 0.13f,
             .envelope = {.attack = 0.004f, .decay = 0.08f, .sustain = 0.4f, .release = 0.06f}});
      }
    }
  }
}

// Steps count from the bar, not from the phrase as in the melody, because the pattern is only one
// bar long. A single step lasts 0.25 - 0.04 = 0.21 seconds.
void AddBass(SynthScore& score) {
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kProgression[static_cast<size_t>(bar % 4)];
    for (const StepPattern::Note& note : StepPattern::Notes(chord.bass)) {
      score.voices.push_back(
          {.wave = Waveform::Saw,
           .start = bar * kBar + note.step * kEighth,
           .length = note.steps * kEighth - 0.04,
           .pitch = Glide::Constant(note.frequency),
           .gain = 0.5f,
           .envelope = {.attack = 0.004f, .decay = 0.12f, .sustain = 0.55f, .release = 0.04f},
           .filter = {FilterKind::LowPass, Glide::Constant(520), 1.1f}});
    }
  }
}

// The seed matters only to the noise drums; the kick is a sine falling from 150 to 44 Hz and
// ignores it. The closed hat is the default case, so an unknown letter would sound as a hat too.
SynthVoice Drum(char drum, double start, uint32_t seed) {
  switch (drum) {
    case 'k':
      return {.wave = Waveform::Sine,
              .start = start,
              .length = 0.16,
              .pitch = {150, 44},
              .gain = 0.95f,
              .envelope = {.attack = 0.001f, .decay = 0.07f, .sustain = 0, .release = 0.05f}};
    case 's':
      return {.wave = Waveform::WhiteNoise,
              .start = start,
              .length = 0.12,
              .gain = 0.5f,
              .envelope = {.attack = 0.001f, .decay = 0.06f, .sustain = 0, .release = 0.06f},
              .filter = {FilterKind::BandPass, Glide::Constant(1900), 0.7f},
              .seed = seed};
    case 'o':
      return {.wave = Waveform::WhiteNoise,
              .start = start,
              .length = 0.14,
              .gain = 0.16f,
              .envelope = {.attack = 0.001f, .decay = 0.09f, .sustain = 0, .release = 0.06f},
              .filter = {FilterKind::HighPass, Glide::Constant(6500), 0.7f},
              .seed = seed};
    default:
      return {.wave = Waveform::WhiteNoise,
              .start = start,
              .length = 0.03,
              .gain = 0.16f,
              .envelope = {.attack = 0.001f, .decay = 0.015f, .sustain = 0, .release = 0.015f},
              .filter = {FilterKind::HighPass, Glide::Constant(7500), 0.7f},
              .seed = seed};
  }
}

void AddDrums(SynthScore& score) {
  // Raised before each hit, kicks included, so the first hit gets 1001 and no two noise hits share
  // a seed. Starting from a constant gives the same score on each call, but adding a hit shifts
  // the seeds of those after it.
  uint32_t seed = 1000;
  for (int bar = 0; bar < kBars; ++bar) {
    // True for bars 3, 7, 11 and 15 counted from 0, the last of each phrase.
    const std::string_view line = bar % 4 == 3 ? kFill : kGroove;
    for (char drum : {'k', 's', 'h', 'o'}) {
      for (int step : StepPattern::Hits(line, drum)) {
        score.voices.push_back(Drum(drum, bar * kBar + step * kSixteenth, ++seed));
      }
    }
    // The snare's body under its rattle.
    for (int step : StepPattern::Hits(line, 's')) {
      score.voices.push_back(
          {.wave = Waveform::Sine,
           .start = bar * kBar + step * kSixteenth,
           .length = 0.06,
           .pitch = {210, 170},
           .gain = 0.3f,
           .envelope = {.attack = 0.001f, .decay = 0.04f, .sustain = 0, .release = 0.03f}});
    }
  }
}

}  // namespace

SynthScore MusicTrack::Score() {
  SynthScore score{.length = kBars * kBar, .loop = true};
  AddMelody(score);
  AddChords(score);
  AddBass(score);
  AddDrums(score);
  // A dotted-eighth echo, in time with the beat.
  score.echo = {.delay = 3 * kSixteenth, .feedback = 0.28f, .mix = 0.2f};
  score.peak = 0.85f;
  return score;
}

}  // namespace hoopcraft
