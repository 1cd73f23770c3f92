// Cost of a court's physics per 1/60 s frame: three balls thrown at the hoop in turn, one a
// second, for a minute of play, against ground, backboard, a rim of 16 small static spheres, the
// two score volumes and the net. Measured for the game's world (with and without its net), for
// the same rigid bodies in a bare Bullet world, and for that bare world with the net as a Bullet
// soft body instead, at three substeps. The budget is 100 µs per frame for the whole court.
// Each variant runs three times and the run with the lowest mean is shown, to keep other work on
// the machine out of the figures. Prints its figures; asserts nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

#include "court_fixture.h"

namespace hoopcraft::bench {
namespace {

constexpr int kWarmUpFrames = 60;
constexpr int kFrames = 3600;
constexpr int kFramesPerThrow = 60;
constexpr int kBalls = 3;
constexpr int kRepeats = 3;

struct Figures {
  double mean = 0;
  double p50 = 0;
  double p99 = 0;
  double max = 0;
};

Figures Summarise(std::vector<double> micros) {
  std::sort(micros.begin(), micros.end());
  Figures figures;
  figures.mean =
      std::accumulate(micros.begin(), micros.end(), 0.0) / static_cast<double>(micros.size());
  figures.p50 = micros[micros.size() / 2];
  figures.p99 = micros[micros.size() * 99 / 100];
  figures.max = micros.back();
  return figures;
}

// Runs the minute of play; `launch` places a throw (not timed), `frame` is the timed physics.
Figures Play(const std::function<void(size_t ball, const Throw&)>& launch,
             const std::function<void()>& frame) {
  const std::vector<Throw> throws = RandomThrows(kFrames / kFramesPerThrow + 2, 0.25f, 11);
  std::vector<double> micros;
  micros.reserve(kFrames);
  for (int i = 0; i < kWarmUpFrames + kFrames; ++i) {
    if (i % kFramesPerThrow == 0) {
      const size_t shot = static_cast<size_t>(i / kFramesPerThrow);
      launch(shot % kBalls, throws[shot]);
    }
    const auto start = std::chrono::steady_clock::now();
    frame();
    const auto end = std::chrono::steady_clock::now();
    if (i >= kWarmUpFrames) {
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  }
  return Summarise(micros);
}

struct GameRun {
  Figures figures;
  int scored;
};

template <class Run>
Run Fastest(const std::function<Run()>& run) {
  Run best = run();
  for (int i = 1; i < kRepeats; ++i) {
    Run again = run();
    if (again.figures.mean < best.figures.mean) best = again;
  }
  return best;
}

GameRun PlayGame(float substep, bool net) {
  return Fastest<GameRun>([substep, net] {
    Court court(substep, kBalls, net);
    const Figures figures =
        Play([&court](size_t ball, const Throw& shot) { court.Launch(ball, shot); },
             [&court] { court.world->Advance(1.0f / 60); });
    return GameRun{figures, court.tally.scored};
  });
}

struct BareRun {
  Figures figures;
  float netDrift;
};

BareRun PlayBare(float substep, bool softNet) {
  return Fastest<BareRun>([substep, softNet] {
    BareCourt court(substep, kBalls, softNet);
    const int steps = static_cast<int>(std::lround(1.0 / 60 / substep));
    float drift = 0;
    const Figures figures =
        Play([&court](size_t ball, const Throw& shot) { court.Launch(ball, shot); },
             [&court, steps, softNet, &drift] {
               for (int s = 0; s < steps; ++s) court.Step();
               if (softNet) drift = std::max(drift, court.NetDrift());
             });
    return BareRun{figures, drift};
  });
}

void PrintRow(const char* what, const Figures& f) {
  std::printf("    %-34s %8.1f %8.1f %8.1f %8.1f\n", what, f.mean, f.p50, f.p99, f.max);
}

}  // namespace
}  // namespace hoopcraft::bench

int main() {
  using namespace hoopcraft::bench;
  std::printf("Court physics per 1/60 s frame, %d frames, %d balls, a throw a second, in µs\n",
              kFrames, kBalls);
  for (const float substep : {1.0f / 60, 1.0f / 120, 1.0f / 240}) {
    const GameRun withNet = PlayGame(substep, true);
    const GameRun withoutNet = PlayGame(substep, false);
    const BareRun bare = PlayBare(substep, false);
    const BareRun soft = PlayBare(substep, true);
    std::printf("\n  substep 1/%.0f                          %8s %8s %8s %8s\n", 1 / substep,
                "mean", "median", "p99", "max");
    PrintRow("game world, whole court with net", withNet.figures);
    PrintRow("game world, without the net", withoutNet.figures);
    PrintRow("bare Bullet, same rigid bodies", bare.figures);
    PrintRow("bare Bullet + soft-body net", soft.figures);
    std::printf("    game world / bare Bullet (no net):  %.2f\n",
                withoutNet.figures.mean / bare.figures.mean);
    std::printf("    whole court / bare Bullet:          %.2f\n",
                withNet.figures.mean / bare.figures.mean);
    std::printf("    net, game's (mean per frame):       %.1f µs\n",
                withNet.figures.mean - withoutNet.figures.mean);
    std::printf(
        "    net, Bullet soft body (mean):       %.1f µs (its lowest node swung up to %.2f m)\n",
        soft.figures.mean - bare.figures.mean, soft.netDrift);
    std::printf("    baskets scored in the game world:   %d of %d throws\n", withNet.scored,
                kFrames / kFramesPerThrow + 1);
  }
  return 0;
}
