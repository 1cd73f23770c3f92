// How fair the swipe shot is, measured with the autoplay bot on the first built-in court:
//  1. The bot at skill 1 (every throw at the marked strength, rounded to whole points as the
//     power bar reports it) over 1,000 throws from the shooter's random positions: the share
//     that scores (the game aims for at least 97%), by distance band too.
//  2. The share that scores when every throw misses the mark by a fixed 0, ±2, ±4, ±8 and ±16
//     points (whole points again, so each is within half a point of that).
//  3. Simulated throws per second of wall time, headless, with the game's own pauses between
//     throws (the bot waits 0.3 s per ball and swipes for about 0.2 s, the shooter waits 0.5 s,
//     plus 1 s after a basket), the menus and the null renderer included.
// Usage: bench_bot [throws for the skill-1 run (default 1000)] [throws per error (default 400)]
//                  [errors to measure, in points, in place of the five pairs]
// Prints its figures; asserts nothing.
#include <fmt/format.h>
#include <stdlib.h>

#include <array>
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

// One court (the first built-in one) with one long level that misses never fail, so that the
// bot throws on without restarts.
// $HOOPCRAFT_BENCH_CONTENT names another content file to measure, for tuning.
hoopcraft::Content BenchContent() {
  hoopcraft::Content content = hoopcraft::bench::BenchContentFile();
  content.courts.resize(1);
  content.courts[0].levels.assign(1, {hoopcraft::Content::kBasketIconCount, false, 0});
  return content;
}

Run Play(int throws, std::optional<float> error, uint64_t seed) {
  Bot::Options options;
  options.skill = 1;
  options.levels = 1 << 30;
  options.throws = throws;
  options.strengthError = error;
  return hoopcraft::bench::PlayBot(BenchContent(), options, seed);
}

double Share(const std::vector<Bot::Throw>& throws) {
  return hoopcraft::bench::ScoredShare(throws);
}

void PrintBands(const std::vector<Bot::Throw>& throws) {
  const std::array<std::pair<float, float>, 3> bands = {{{0, 60}, {60, 75}, {75, 101}}};
  for (const auto& [low, high] : bands) {
    std::vector<Bot::Throw> band;
    for (const Bot::Throw& shot : throws) {
      if (shot.required >= low && shot.required < high) band.push_back(shot);
    }
    fmt::print("  required {:>3.0f}-{:<3.0f}%: {:5.1f}% of {} throws\n", low, high, Share(band),
               band.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int exactThrows = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int errorThrows = argc > 2 ? std::atoi(argv[2]) : 400;

  const Run exact = Play(exactThrows, std::nullopt, 1);
  fmt::print("skill 1: {:.1f}% of {} throws scored (target: at least 97%)\n", Share(exact.throws),
             exact.throws.size());
  PrintBands(exact.throws);
  fmt::print("simulated throws per second: {:.0f} ({:.2f} s of wall time for {} throws)\n\n",
             exact.summary.ThrowsPerSecond(), exact.summary.wallSeconds, exact.summary.throws);

  std::vector<float> errors = {0, -2, 2, -4, 4, -8, 8, -16, 16};
  if (argc > 3) errors.clear();
  for (int i = 3; i < argc; ++i) errors.push_back(static_cast<float>(std::atof(argv[i])));
  fmt::print("share scored by strength error ({} throws each):\n", errorThrows);
  for (const float error : errors) {
    const Run run = Play(errorThrows, error, 7);
    fmt::print("  {:+5.0f} points: {:5.1f}%\n", error, Share(run.throws));
  }
  return 0;
}
