// What a frame of the windowed game costs at 1280×720 (the offscreen driver, llvmpipe here) with
// each multisampling setting and in low graphics (no bloom), with and without multisampling, so
// that the bloom's part and the multisampling's part show apart: 300 frames with a ball waiting and
// 300 with a ball in flight, each finished on screen (glFinish) before the next, so that the figure
// is the whole frame, the software rasteriser's threads included. Run it on two cores as the game's
// smaller machines have them: taskset -c 0,1 bench_game_frame. Prints its figures; asserts nothing.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "game_driver.h"
#include "platform/app/window.h"

namespace {

using hoopcraft::bench::GameDriver;

constexpr int kFrames = 300;

struct Figures {
  double mean = 0;
  double median = 0;
  int samples = 0;
};

double TimedFrame(GameDriver& game) {
  const auto start = std::chrono::steady_clock::now();
  game.Step();
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

Figures Summarise(std::vector<double> millis, int samples) {
  std::sort(millis.begin(), millis.end());
  return {std::accumulate(millis.begin(), millis.end(), 0.0) / static_cast<double>(millis.size()),
          millis[millis.size() / 2], samples};
}

// A setting as the command line gives it.
struct Setting {
  const char* name;
  bool lowGraphics;
  std::optional<int> msaaSamples;
};

std::pair<Figures, Figures> Measure(const Setting& setting) {
  GameDriver::Options options;
  options.graphics.headless = false;
  options.graphics.window.size = {1280, 720};
  options.graphics.lowGraphics = setting.lowGraphics;
  options.graphics.msaaSamples = setting.msaaSamples;
  options.paced = false;
  GameDriver game(options);
  const int samples = game.Game().GetGraphics().window->MsaaSamples();
  game.ToWaitingBall();
  game.Step(30);
  std::vector<double> waiting;
  for (int i = 0; i < kFrames; ++i) waiting.push_back(TimedFrame(game));
  std::vector<double> flying;
  while (static_cast<int>(flying.size()) < kFrames) {
    game.ToWaitingBall();
    game.Throw();
    while (game.InFlight() && static_cast<int>(flying.size()) < kFrames) {
      flying.push_back(TimedFrame(game));
    }
  }
  return {Summarise(waiting, samples), Summarise(flying, samples)};
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::printf("Windowed game frame at 1280x720 on %s, finished, in ms (%d frames each)\n",
              std::getenv("SDL_VIDEODRIVER"), kFrames);
  std::printf("  (bloom on but in low graphics; with bloom the window has no samples, the\n"
              "  court being drawn with the asked-for ones in the bloom's buffer)\n");
  std::printf("  %-24s %8s   %-17s %-17s\n", "", "window's", "ball waiting", "ball in flight");
  std::printf("  %-24s %8s   %8s %8s %8s %8s\n", "", "", "mean", "median", "mean", "median");
  const Setting settings[] = {
      {"--msaa 4 (default)", false, 4},
      {"--msaa 2", false, 2},
      {"--msaa 0", false, 0},
      {"--graphics low", true, std::nullopt},
      {"--graphics low --msaa 4", true, 4},
  };
  for (const Setting& setting : settings) {
    const auto [waiting, flying] = Measure(setting);
    std::printf("  %-24s %8d   %8.2f %8.2f %8.2f %8.2f\n", setting.name, waiting.samples,
                waiting.mean, waiting.median, flying.mean, flying.median);
  }
  return 0;
}
