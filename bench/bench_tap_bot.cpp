// How fair the tap shot is, measured with the autoplay bot in the tap mode on each built-in
// court (alone, with one long level that misses never fail, the shooter moving on after every
// throw so that every position is measured alike):
//  1. The bot at skill 1 (every tap when the sweep is nearest 50) over N throws: the share that
//     scores (the game aims for at least 97%).
//  2. The share that scores when every tap comes a fixed 0, ±25, ±50, ±100 or ±200 ms off
//     that moment (as whole 1/60 s frames, the nearest to the sweep's pass plus the error).
//  3. Simulated throws per second of wall time, headless, with the game's own waits.
// Usage: bench_tap_bot [throws for the skill-1 run (default 300)] [throws per error (default
//                      120)] [errors to measure, in milliseconds, in place of the nine]
// Prints its figures; asserts nothing. $HOOPCRAFT_BENCH_CONTENT names another content file.
#include <fmt/format.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/game_app.h"
#include "bot_run.h"

namespace {

using hoopcraft::Bot;
using Run = hoopcraft::bench::BotRun;

hoopcraft::Content CourtAlone(size_t court) {
  hoopcraft::Content content = hoopcraft::bench::BenchContentFile();
  content.courts = {content.courts[court]};
  content.courts[0].levels.assign(1, {hoopcraft::Content::kBasketIconCount, false, 0});
  content.tapShooter.doNotSwitchPositionUntilBasketHappened = false;
  return content;
}

Run Play(size_t court, int throws, std::optional<double> error, uint64_t seed) {
  Bot::Options options;
  options.skill = 1;
  options.levels = 1 << 30;
  options.throws = throws;
  options.timingError = error;
  return hoopcraft::bench::PlayBot(CourtAlone(court), options, seed, "tap");
}

double Share(const std::vector<Bot::Throw>& throws) {
  return hoopcraft::bench::ScoredShare(throws);
}

}  // namespace

int main(int argc, char** argv) {
  const int exactThrows = argc > 1 ? std::atoi(argv[1]) : 300;
  const int errorThrows = argc > 2 ? std::atoi(argv[2]) : 120;
  std::vector<double> errors = {0, -25, 25, -50, 50, -100, 100, -200, 200};
  if (argc > 3) errors.clear();
  for (int i = 3; i < argc; ++i) errors.push_back(std::atof(argv[i]));

  const hoopcraft::Content content = hoopcraft::bench::BenchContentFile();
  std::string header = fmt::format("{:<16} {:>9}", "court", "skill 1");
  for (const double error : errors) header += fmt::format(" {:>+7.0f}ms", error);
  fmt::print("share scored ({} throws at skill 1, {} per timing error)\n{}\n", exactThrows,
             errorThrows, header);
  double wall = 0;
  int thrown = 0;
  for (size_t court = 0; court < content.courts.size(); ++court) {
    const Run exact = Play(court, exactThrows, std::nullopt, 1);
    wall += exact.summary.wallSeconds;
    thrown += exact.summary.throws;
    std::string line =
        fmt::format("{:<16} {:>8.1f}%", content.courts[court].name, Share(exact.throws));
    for (const double error : errors) {
      const Run run = Play(court, errorThrows, error / 1000, 7);
      line += fmt::format(" {:>8.1f}%", Share(run.throws));
    }
    fmt::print("{}\n", line);
    std::fflush(stdout);
  }
  fmt::print("skill 1 target: at least 97% on every court\n");
  fmt::print("simulated throws per second: {:.0f} ({:.2f} s of wall time for {} throws)\n",
             wall > 0 ? thrown / wall : 0, wall, thrown);
  return 0;
}
