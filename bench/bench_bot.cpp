// How fair the swipe shot is, measured with the autoplay bot on the first built-in court:
//  1. The bot at skill 1 (every throw at the marked strength, rounded to whole points as the
//     power bar reports it) over 1,000 throws from the shooter's random positions: the share
//     that scores (the game aims for at least 97%), by distance band too.
//  2. The share that scores when every throw misses the mark by a fixed 0, ±2, ±4, ±8 and ±16
//     points (whole points again, so each is within half a point of that).
//  3. Simulated throws per second of wall time, headless, with the game's own pauses between
//     throws (the bot waits 0.3 s per ball and swipes for about 0.2 s, the shooter waits 0.5 s,
//     plus 1 s after a basket), the menus and the null renderer included.
//  4. Simulated throws per second at skill 0.85, with and without the headless game's
//     fast-forward (a core's worth: one game in one thread).
//  5. The level analyser's wall time over the built-in courts at skill 0.85, on 1, 2 and all
//     cores ($HOOPCRAFT_BENCH_ANALYSE_RUNS runs of each level, default 200; 0 leaves it out).
// Usage: bench_bot [throws for the skill-1 run (default 1000)] [throws per error (default 400)]
//                  [errors to measure, in points, in place of the five pairs]
// Prints its figures; asserts nothing.
#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/bot.h"
#include "app/game_app.h"
#include "app/level_analyser.h"
#include "bot_run.h"
#include "scenes/content_loader.h"
#include "scratch_directory.h"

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

Run Play(int throws, std::optional<float> error, uint64_t seed, float skill = 1,
         bool fastForward = false) {
  hoopcraft::bench::ScratchDirectory dir;
  hoopcraft::GameApp::Options app{BenchContent(), dir.Path(), seed, false};
  app.fastForward = fastForward;
  app.keepReplays = false;
  hoopcraft::GameApp game(std::move(app));
  game.Start();
  Bot::Options options;
  options.skill = skill;
  options.levels = 1 << 30;
  options.throws = throws;
  options.strengthError = error;
  options.seed = seed;
  Bot bot(game.GetEngine(), options);
  if (!bot.Play()) std::fprintf(stderr, "the bot stalled\n");
  return {bot.Throws(), bot.Result()};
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

  fmt::print("\nsimulated throws per second at skill 0.85 ({} throws):\n", exactThrows);
  const Run plain = Play(exactThrows, std::nullopt, 3, 0.85f, false);
  const Run fast = Play(exactThrows, std::nullopt, 3, 0.85f, true);
  fmt::print("  without fast-forward: {:7.0f}\n  with fast-forward:    {:7.0f} ({:.1f}x)\n",
             plain.summary.ThrowsPerSecond(), fast.summary.ThrowsPerSecond(),
             fast.summary.ThrowsPerSecond() / plain.summary.ThrowsPerSecond());

  const char* runsText = std::getenv("HOOPCRAFT_BENCH_ANALYSE_RUNS");
  const int runs = runsText != nullptr ? std::atoi(runsText) : 200;
  if (runs <= 0) return 0;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  fmt::print("\nthe analyser over the built-in courts, {} runs of each level at skill 0.85:\n",
             runs);
  for (const int jobs : {1, 2, cores}) {
    hoopcraft::LevelAnalyser::Options analysis;
    analysis.content = hoopcraft::ContentLoader::BuiltIn().content;
    analysis.runs = runs;
    analysis.jobs = jobs;
    const auto start = std::chrono::steady_clock::now();
    const auto result = hoopcraft::LevelAnalyser::Run(analysis);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int64_t throws = 0;
    for (const auto& level : result.levels) throws += level.bySkill[0].throws;
    fmt::print("  {:>2} worker{}: {:6.1f} s ({} throws, {:.0f} per second)\n", jobs,
               jobs == 1 ? " " : "s", seconds, throws, throws / seconds);
  }
  return 0;
}
