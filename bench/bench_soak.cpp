// Memory over a long session: the headless game played by the bot, set up as `hoopcraft
// --headless --autoplay` sets it up, over 10,000 levels. Prints the resident set size after a
// warm-up and at the end, and how much it grew per level in between; the aim is flat, within
// 1 MB over the whole run.
// Usage: bench_soak [levels after the warm-up (default 10000)] [warm-up levels (default 200)]
//                   [--console-recording: keep events as the automation console does]
// Prints its figures; asserts nothing.
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/bot.h"
#include "app/game_app.h"
#include "platform/app/process_heap.h"
#include "platform/app/runner.h"
#include "scenes/content_loader.h"
#include "scratch_directory.h"

namespace {

// Resident set size in KiB, from /proc.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  // As the game's own main does first thing.
  hoopcraft::platform::ProcessHeap::MapLargeBlocksApart();
  int levels = 10000;
  int warmUp = 200;
  auto recording = hoopcraft::GameApp::EventRecording::Recent;
  for (int i = 1, number = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--console-recording") {
      recording = hoopcraft::GameApp::EventRecording::Full;
    } else {
      (number++ == 0 ? levels : warmUp) = std::max(1, std::atoi(argv[i]));
    }
  }
  hoopcraft::bench::ScratchDirectory scratch;
  std::filesystem::create_directories(scratch.Path() / "data");
  hoopcraft::GameApp game(
      {hoopcraft::ContentLoader::BuiltIn().content, scratch.Path() / "data", 7, false, recording});
  game.Start();
  hoopcraft::platform::Engine& engine = game.GetEngine();
  hoopcraft::Bot::Options options;
  options.skill = 0.85f;  // wins and losses, as a player has them
  options.levels = warmUp + levels;
  options.keepThrows = false;
  hoopcraft::Bot bot(engine, options);

  long afterWarmUp = -1;
  const auto start = std::chrono::steady_clock::now();
  hoopcraft::platform::Runner runner(engine);
  while (!bot.Done() && !engine.QuitRequested()) {
    runner.Step();
    const auto& result = bot.Result();
    if (afterWarmUp < 0 && result.levelsWon + result.levelsLost >= warmUp) {
      afterWarmUp = ResidentKiB();
    }
  }
  const long atEnd = ResidentKiB();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto& result = bot.Result();
  fmt::print("{} recording; {} levels ({} won, {} lost, {} throws) in {:.0f} s, {} frames\n",
             recording == hoopcraft::GameApp::EventRecording::Full ? "console" : "recent-events",
             result.levelsWon + result.levelsLost, result.levelsWon, result.levelsLost,
             result.throws, seconds, engine.Time().FrameCount());
  fmt::print("RSS after {} levels of warm-up: {:.1f} MB\n", warmUp, afterWarmUp / 1024.0);
  fmt::print("RSS after {} levels more:       {:.1f} MB ({:+.2f} MB, {:+.1f} bytes a level)\n",
             levels, atEnd / 1024.0, (atEnd - afterWarmUp) / 1024.0,
             1024.0 * static_cast<double>(atEnd - afterWarmUp) / levels);
  return 0;
}
