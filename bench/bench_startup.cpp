// Start-up and memory of the windowed game against a bare SDL2 + OpenGL window (bare_window,
// made as the game makes its own: same size, depth buffer and 4× multisampling), each in a
// process of its own:
//  1. first frame: from the launch of the process to its first frame finished on screen; for
//     the game that is the built-in content loaded, the stores opened, the window and the
//     start-up scene built and its first frame (the splash) drawn, as the windowed game
//     starts. The game starts as it does every time but the first, with its saves and settings
//     already on disk (one launch before the measured ones makes them). Five launches each;
//     the median.
//  2. peak memory (VmHWM) after 600 frames at the game's 60 a second: the splash, then the
//     game scene, where the game taps TAP TO PLAY and throws the balls that come in the time
//     left; also with --graphics low. The heap in use at the end, and the longest of those
//     frames.
// Without $SDL_VIDEODRIVER it runs on the offscreen driver (no display needed), and without
// $SDL_AUDIODRIVER on SDL's dummy sound driver, as the tests do: on a machine with no sound card
// the search for one would otherwise be timed too.
// Usage: bench_startup [launches (default 5)]. Prints its figures; asserts nothing.
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_driver.h"
#include "platform/app/process_heap.h"
#include "platform/app/window.h"
#include "platform/app/windowed_runner.h"
#include "platform/audio/audio_clip.h"
#include "process_probe.h"

extern char** environ;

namespace {

using hoopcraft::bench::GameDriver;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kSamples = 4;
constexpr int kMemoryFrames = 600;

GameDriver::Options Windowed(const std::string& dataDir) {
  GameDriver::Options options;
  options.graphics.headless = false;
  options.graphics.window.size = {kWidth, kHeight};
  options.graphics.msaaSamples = kSamples;
  options.oneLevel = false;
  options.dataDir = dataDir;
  options.asTheWindowedGame = true;
  return options;
}

// ---- In the child ---------------------------------------------------------------------------

double MillisSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

int FirstFrameChild(const std::string& dataDir) {
  auto start = std::chrono::steady_clock::now();
  GameDriver game(Windowed(dataDir));
  const double built = MillisSince(start);
  start = std::chrono::steady_clock::now();
  double drawn = 0;
  // Heard after the renderer's own handler has drawn and presented the frame, and before the
  // windowed loop waits out the rest of the frame's 1/60 s, which the bare window does not time
  // either.
  hoopcraft::platform::Subscription presented =
      game.GetEngine().Phase(hoopcraft::platform::FramePhase::Render).Observe([&] {
        glFinish();
        drawn = MillisSince(start);
        hoopcraft::bench::ReportFirstFrame();
        presented.Dispose();
      });
  game.Step();
  std::printf("phases %f %f\n", built, drawn);
  return 0;
}

int MemoryChild(const std::string& dataDir, bool lowGraphics) {
  GameDriver::Options options = Windowed(dataDir);
  options.graphics.lowGraphics = lowGraphics;
  // As a player's --graphics low: its multisampling is the setting's own, none.
  if (lowGraphics) options.graphics.msaaSamples.reset();
  GameDriver game(options);
  game.Step();
  hoopcraft::bench::ReportFirstFrame();
  const int64_t end = game.GetEngine().Time().FrameCount() + kMemoryFrames - 1;
  auto more = [&game, end] { return game.GetEngine().Time().FrameCount() < end; };
  while (more()) {
    game.ToWaitingBall(end);
    if (!more()) break;
    game.Throw();
    while (game.InFlight() && more()) game.Step();
  }
  hoopcraft::bench::ReportMemory();
  // The game's made sounds, a good part of its own memory: the samples each clip holds.
  size_t soundBytes = 0;
  for (const auto& [name, asset] : game.GetEngine().Assets().All()) {
    if (const auto* clip = dynamic_cast<const hoopcraft::platform::AudioClip*>(asset.get())) {
      soundBytes += clip->Samples().size() * sizeof(clip->Samples()[0]);
    }
  }
  std::printf("sound %zu\n", soundBytes / 1024);
  std::printf("longest %f\n", game.LongestPacedFrame());
  return 0;
}

// ---- In the parent --------------------------------------------------------------------------

struct Launch {
  double firstFrameMs = 0;
  // The game's own: its set-up (window and scene) and its first frame, timed inside.
  double builtMs = 0;
  double drawnMs = 0;
  long peakKib = 0;
  long heapKib = 0;
  long soundKib = 0;
  double longestMs = 0;
};

// Runs the program, timing it up to its first-frame line and reading its memory line.
Launch Run(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const auto start = std::chrono::steady_clock::now();
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "bench_startup: cannot run %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  FILE* out = fdopen(pipeEnds[0], "r");
  Launch launch;
  char line[256];
  while (std::fgets(line, sizeof line, out) != nullptr) {
    if (std::string(line) == "first-frame\n") {
      launch.firstFrameMs =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
    }
    std::sscanf(line, "memory %ld %ld", &launch.peakKib, &launch.heapKib);
    std::sscanf(line, "phases %lf %lf", &launch.builtMs, &launch.drawnMs);
    std::sscanf(line, "sound %ld", &launch.soundKib);
    std::sscanf(line, "longest %lf", &launch.longestMs);
  }
  std::fclose(out);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || launch.firstFrameMs == 0) {
    std::fprintf(stderr, "bench_startup: %s failed\n", argv[0]);
    std::exit(1);
  }
  return launch;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--child") {
    // As the game's own main does first thing.
    hoopcraft::platform::ProcessHeap::MapLargeBlocksApart();
    if (std::string(argv[2]) == "first-frame") return FirstFrameChild(argv[3]);
    if (std::string(argv[2]) == "memory") return MemoryChild(argv[3], false);
    if (std::string(argv[2]) == "memory-low") return MemoryChild(argv[3], true);
    return 2;
  }
  const int launches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string bare = (self.parent_path() / "bare_window").string();
  auto bareRun = [&bare](int frames) {
    return Run({bare, std::to_string(kWidth), std::to_string(kHeight), std::to_string(kSamples),
                std::to_string(frames)});
  };

  const hoopcraft::bench::ScratchDirectory dataDir;
  auto gameRun = [&self, &dataDir](const char* what) {
    return Run({self.string(), "--child", what, dataDir.Path().string()});
  };
  gameRun("first-frame");
  std::vector<double> bareMs;
  std::vector<double> gameMs;
  std::vector<double> builtMs;
  std::vector<double> drawnMs;
  for (int i = 0; i < launches; ++i) {
    bareMs.push_back(bareRun(1).firstFrameMs);
    const Launch game = gameRun("first-frame");
    gameMs.push_back(game.firstFrameMs);
    builtMs.push_back(game.builtMs);
    drawnMs.push_back(game.drawnMs);
  }
  const double bareFirst = Median(bareMs);
  const double gameFirst = Median(gameMs);
  std::printf("Windowed game against a bare SDL2 + GL window, %dx%d, %dx multisampling, on %s\n",
              kWidth, kHeight, kSamples, std::getenv("SDL_VIDEODRIVER"));
  std::printf("  first frame (median of %d launches)   bare %7.1f ms   game %7.1f ms   %.2fx\n",
              launches, bareFirst, gameFirst, gameFirst / bareFirst);
  std::printf(
      "    of the game's: set-up (window, stores, scene) %.1f ms, first frame drawn %.1f ms\n",
      Median(builtMs), Median(drawnMs));

  const Launch bareMemory = bareRun(kMemoryFrames);
  const Launch gameMemory = gameRun("memory");
  const Launch lowMemory = gameRun("memory-low");
  std::printf("  peak memory after %d frames           bare %7.1f MB   game %7.1f MB   %.2fx\n",
              kMemoryFrames, bareMemory.peakKib / 1024.0, gameMemory.peakKib / 1024.0,
              static_cast<double>(gameMemory.peakKib) / static_cast<double>(bareMemory.peakKib));
  std::printf("    the game with --graphics low (no bloom, no multisampling)   %7.1f MB   %.2fx\n",
              lowMemory.peakKib / 1024.0,
              static_cast<double>(lowMemory.peakKib) / static_cast<double>(bareMemory.peakKib));
  std::printf("  heap in use at the end                 bare %7.1f MB   game %7.1f MB\n",
              bareMemory.heapKib / 1024.0, gameMemory.heapKib / 1024.0);
  std::printf(
      "    of the game's: the samples of its made sounds %.1f MB (the sound device plays them\n"
      "    where they lie, without copies of its own)\n",
      gameMemory.soundKib / 1024.0);
  std::printf(
      "  the game's longest frame of those %d    %.1f ms (the splash, the court taking over, its\n"
      "    first menu and throws; a frame that takes less waits out its 1/60 s)\n",
      kMemoryFrames, gameMemory.longestMs);
  return 0;
}
