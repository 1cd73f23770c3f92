/*
 * Turns text patterns into note lists, drum steps and frequencies. Notes splits a line into tokens
 * and has Frequency translate each name, while Hits walks single characters. Both count steps from
 * zero and skip bar marks, so their results line up on one grid.
 */
#include "feedback/step_pattern.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace hoopcraft {
namespace {

std::logic_error Malformed(std::string_view token) {
  return std::logic_error("step pattern: \"" + std::string(token) + "\" is not a note, - or .");
}

int SemitoneOf(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
    default:
      // Marks a letter that names no note; Frequency tests for it before using the value.
      return -1;
  }
}

template <class Visit>
void ForEachToken(std::string_view line, Visit visit) {
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    size_t end = at;
    while (end < line.size() && line[end] != ' ') ++end;
    const std::string_view token = line.substr(at, end - at);
    // Trailing spaces leave an empty token, which must not count as a step.
    if (!token.empty() && token != "|") visit(token);
    at = end;
  }
}

}  // namespace

float StepPattern::Frequency(std::string_view name) {
  if (name.size() < 2 || SemitoneOf(name[0]) < 0) throw Malformed(name);
  int semitone = SemitoneOf(name[0]);
  size_t at = 1;
  if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
  // Exactly one character, an octave digit from 0 to 8, must remain. The length test comes first,
  // so "C#" throws before anything past its end is read.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') throw Malformed(name);
  const int octave = name[at] - '0';
  // Semitones above A4, where A is 9 above C. "C#5" gives 12 + 1 - 9 = 4, about 554.4 Hz; "Cb4"
  // gives -10, the same pitch as B3.
  const int fromA4 = (octave - 4) * 12 + semitone - 9;
  return 440.0f * std::exp2(static_cast<float>(fromA4) / 12.0f);
}

std::vector<StepPattern::Note> StepPattern::Notes(std::string_view line) {
  std::vector<Note> notes;
  int step = 0;
  bool holding = false;
  ForEachToken(line, [&](std::string_view token) {
    if (token == "-") {
      // A hold with no note before it, at the start or after a rest, only takes up its step. The
      // flag also keeps back() off an empty list.
      if (holding) ++notes.back().steps;
    } else if (token == ".") {
      holding = false;
    } else {
      notes.push_back({step, 1, Frequency(token)});
      holding = true;
    }
    // Every token advances the grid, so "E5 - . G5" yields E5 at step 0 for two steps and G5 at
    // step 3.
    ++step;
  });
  return notes;
}

std::vector<int> StepPattern::Hits(std::string_view line, char drum) {
  std::vector<int> steps;
  int step = 0;
  for (char each : line) {
    // Spaces and bars take no step: in "k.. | k" the drum k falls on steps 0 and 3.
    if (each == ' ' || each == '|') continue;
    if (each == drum) steps.push_back(step);
    ++step;
  }
  return steps;
}

}  // namespace hoopcraft
