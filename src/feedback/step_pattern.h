#pragma once

#include <string_view>
#include <vector>

namespace hoopcraft {

// A line of music written on a grid of equal steps, one token a step, separated by spaces
// ("|" between bars is ignored):
//   notes: "E5 - G5 - A5 G5 E5 ." — a note name (C…B, # or b, octave) starts a note, "-"
//          holds the one before, "." is a rest;
//   hits:  "k...s...k.k.s..." — one character a step (spaces allowed), each letter a drum.
// A malformed line is a setup error (std::logic_error naming the token).
class StepPattern {
 public:
  struct Note {
    int step = 0;
    int steps = 1;
    float frequency = 0;
  };

  StepPattern() = delete;

  static std::vector<Note> Notes(std::string_view line);
  // The steps on which `drum` sounds.
  static std::vector<int> Hits(std::string_view line, char drum);
  // The frequency of a note name such as "A4" (440 Hz) or "C#5".
  static float Frequency(std::string_view name);
};

}  // namespace hoopcraft
