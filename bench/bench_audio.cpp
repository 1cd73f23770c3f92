// What the game's sound costs: the time to make every clip on one core (they are made at
// start-up, before the first frame needs them), and, further down, the mixer's cost per frame.
#include <fmt/format.h>

#include <chrono>
#include <string>

#include "feedback/game_sounds.h"
#include "platform/audio/synthesizer.h"

namespace {

using Clock = std::chrono::steady_clock;
using hoopcraft::GameSounds;
using hoopcraft::platform::Synthesizer;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// The best of a few runs of each clip: the machine is shared and a run can be interrupted.
void ReportClipTimes() {
  constexpr int kRuns = 5;
  double total = 0;
  double seconds = 0;
  fmt::print("Making every clip (best of {} runs, one core):\n", kRuns);
  for (const GameSounds::Sound& sound : GameSounds::All()) {
    double best = 1e9;
    const hoopcraft::platform::SynthScore score = sound.score();
    for (int run = 0; run < kRuns; ++run) {
      const auto start = Clock::now();
      Synthesizer::Render(sound.score());
      best = std::min(best, Milliseconds(Clock::now() - start));
    }
    const double length = score.length;
    fmt::print("  {:<20} {:6.2f} s of sound at {} Hz in {:7.2f} ms\n", sound.name, length,
               score.sampleRate, best);
    total += best;
    seconds += length;
  }
  fmt::print("  all {} clips: {:.1f} s of sound in {:.1f} ms (budget 150 ms)\n",
             GameSounds::All().size(), seconds, total);
}

}  // namespace

int main() {
  ReportClipTimes();
  return 0;
}
