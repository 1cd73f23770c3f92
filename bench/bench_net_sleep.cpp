// What the hoop's net costs a headless frame of the game: 1,000 frames with a ball waiting for
// its swipe (nothing near the net) and 1,000 with a ball in flight (from the frame after the
// release to the one that judges the throw, over as many throws as that takes), each with the
// net and with the net switched off. The share is the net's part of the frame with it.
// Each situation runs three times and the run with the lowest mean is shown, to keep other work
// on the machine out of the figures. Prints its figures; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

#include "game_driver.h"
#include "platform/physics/cloth_net.h"

namespace {

using hoopcraft::bench::GameDriver;

constexpr int kFrames = 1000;
constexpr int kRepeats = 3;

struct Figures {
  double mean = 0;
  double median = 0;
  double p99 = 0;
  int throws = 0;
  int settled = 0;  // frames that ended with every net settled
};

double TimedStep(GameDriver& game) {
  const auto start = std::chrono::steady_clock::now();
  game.Step();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

bool NetsSettled(GameDriver& game) {
  bool settled = true;
  for (const auto& root : game.GetEngine().Roots()) {
    for (auto* net : root->GetComponentsInChildren<hoopcraft::platform::ClothNet>()) {
      settled = settled && (!net->IsActive() || net->IsSettled());
    }
  }
  return settled;
}

void SwitchNets(GameDriver& game, bool on) {
  for (const auto& root : game.GetEngine().Roots()) {
    for (auto* net : root->GetComponentsInChildren<hoopcraft::platform::ClothNet>(true)) {
      net->Owner().SetActive(on);
    }
  }
}

Figures Summarise(std::vector<double> micros, int throws, int settled) {
  std::sort(micros.begin(), micros.end());
  Figures figures;
  figures.mean =
      std::accumulate(micros.begin(), micros.end(), 0.0) / static_cast<double>(micros.size());
  figures.median = micros[micros.size() / 2];
  figures.p99 = micros[micros.size() * 99 / 100];
  figures.throws = throws;
  figures.settled = settled;
  return figures;
}

Figures Waiting(bool net) {
  GameDriver game;
  SwitchNets(game, net);
  game.ToWaitingBall();
  game.Step(60);
  std::vector<double> micros;
  int settled = 0;
  for (int i = 0; i < kFrames && game.BallWaiting(); ++i) {
    micros.push_back(TimedStep(game));
    settled += NetsSettled(game) ? 1 : 0;
  }
  return Summarise(micros, 0, settled);
}

Figures Flying(bool net) {
  GameDriver game;
  SwitchNets(game, net);
  std::vector<double> micros;
  int throws = 0;
  int settled = 0;
  while (static_cast<int>(micros.size()) < kFrames) {
    game.ToWaitingBall();
    game.Throw();
    ++throws;
    while (game.InFlight() && static_cast<int>(micros.size()) < kFrames) {
      micros.push_back(TimedStep(game));
      settled += NetsSettled(game) ? 1 : 0;
    }
  }
  return Summarise(micros, throws, settled);
}

Figures Fastest(Figures (*run)(bool), bool net) {
  Figures best = run(net);
  for (int i = 1; i < kRepeats; ++i) {
    const Figures again = run(net);
    if (again.mean < best.mean) best = again;
  }
  return best;
}

void Print(const char* situation, const Figures& with, const Figures& without) {
  std::printf("  %-16s %9.1f %9.1f %9.1f %11.1f %8.0f%% %10d\n", situation, with.mean, with.median,
              with.p99, without.mean, 100.0 * (with.mean - without.mean) / with.mean, with.settled);
}

}  // namespace

int main() {
  std::printf("Headless frame of the game, %d frames each, in µs\n", kFrames);
  std::printf("  %-16s %9s %9s %9s %11s %9s %10s\n", "", "mean", "median", "p99", "no net mean",
              "net share", "net still");
  Print("ball waiting", Fastest(&Waiting, true), Fastest(&Waiting, false));
  const Figures flying = Fastest(&Flying, true);
  Print("ball in flight", flying, Fastest(&Flying, false));
  std::printf(
      "  (in flight over %d throws; \"net still\": frames that ended with the net asleep)\n",
      flying.throws);
  return 0;
}
