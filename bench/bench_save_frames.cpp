// What saving costs the frames that save: the headless game played by the bot at full skill on
// the built-in courts, each frame timed, while another thread keeps the same disk busy with
// synced writes (as a browser, a download or a backup would). A frame saves when a level ends
// (the statistics and the win) and when NEXT LEVEL is pressed (the progress). The figure is how
// many of the frames that save take over 2 ms; the frames that save nothing show what the same
// machine costs a frame anyway. Played twice: with each save written and synced on the game's
// thread (StoreSync::Full), then as the game saves, on the store's own thread.
// Usage: bench_save_frames [level ends (default 30)] [--quiet-disk]
// The files live under $TMPDIR (else /tmp): run it on the disk the game's data directory is on.
// Prints its figures; asserts nothing.
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/bot.h"
#include "app/game_app.h"
#include "core/constants/game_state.h"
#include "platform/app/runner.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "scenes/content_loader.h"
#include "scratch_directory.h"

namespace {

using Clock = std::chrono::steady_clock;
using hoopcraft::Constants::GameState;

constexpr double kSlowFrameMs = 2.0;

// Writes and syncs 32 MB at a time to its own file until stopped.
class DiskLoad {
 public:
  explicit DiskLoad(const std::filesystem::path& file) : _file(file) {
    _thread = std::thread([this] { Run(); });
  }
  ~DiskLoad() {
    _stop = true;
    _thread.join();
  }

 private:
  void Run() {
    const int fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::vector<char> chunk(32 << 20, 'x');
    while (!_stop) {
      if (::pwrite(fd, chunk.data(), chunk.size(), 0) < 0) break;
      ::fdatasync(fd);
    }
    ::close(fd);
  }

  std::filesystem::path _file;
  std::atomic<bool> _stop = false;
  std::thread _thread;
};

struct Frames {
  std::vector<double> savingMs;
  std::vector<double> otherMs;
};

Frames Play(int levelEnds, const std::filesystem::path& dataDir,
            hoopcraft::platform::StoreSync sync) {
  hoopcraft::ContentLoader::Result loaded = hoopcraft::ContentLoader::BuiltIn();
  hoopcraft::GameApp game(
      {loaded.content, dataDir, 1, false, hoopcraft::GameApp::EventRecording::Recent, sync});
  game.Start();
  hoopcraft::platform::Engine& engine = game.GetEngine();
  bool saves = false;
  auto& state = engine.Assets().Get<hoopcraft::platform::Variable<std::string>>("gameState");
  const auto ends = state.Observe([&saves](const std::string& value) {
    saves = saves || value == GameState::GameComplete || value == GameState::GameOver;
  });
  const auto next = engine.Assets()
                        .Get<hoopcraft::platform::EventChannel<void>>("onNextLevelButtonClicked")
                        .Observe([&saves] { saves = true; });
  hoopcraft::Bot::Options options;
  options.levels = levelEnds;
  hoopcraft::Bot bot(engine, options);
  hoopcraft::platform::Runner runner(engine);
  Frames frames;
  // The bot stops at its last level end; a few seconds more let that level's panel show.
  for (int after = 0; after < 200 && !engine.QuitRequested(); after += bot.Done() ? 1 : 0) {
    saves = false;
    const auto start = Clock::now();
    runner.Step();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    (saves ? frames.savingMs : frames.otherMs).push_back(ms);
  }
  return frames;
}

void Report(const char* what, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  const auto slow = ms.end() - std::upper_bound(ms.begin(), ms.end(), kSlowFrameMs);
  fmt::print("{:<24} {:>6} frames, {:>4} over {} ms, median {:.3f} ms, slowest {:.3f} ms\n", what,
             ms.size(), slow, kSlowFrameMs, ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  int levelEnds = 30;
  bool quietDisk = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quiet-disk") {
      quietDisk = true;
    } else {
      levelEnds = std::max(1, std::atoi(argv[i]));
    }
  }
  hoopcraft::bench::ScratchDirectory scratch;
  fmt::print("{} level ends, {}\n", levelEnds,
             quietDisk ? "quiet disk" : "disk busy with 32 MB synced writes");
  const struct {
    const char* name;
    hoopcraft::platform::StoreSync sync;
  } modes[] = {{"on the game's thread", hoopcraft::platform::StoreSync::Full},
               {"on the store's thread", hoopcraft::platform::StoreSync::Background}};
  for (const auto& mode : modes) {
    const auto data = scratch.Path() / mode.name;
    std::filesystem::create_directories(data);
    Frames frames;
    {
      std::optional<DiskLoad> load;
      if (!quietDisk) load.emplace(scratch.Path() / "load.bin");
      frames = Play(levelEnds, data, mode.sync);
    }
    fmt::print("saves written {}:\n", mode.name);
    Report("  frames that save", frames.savingMs);
    Report("  frames saving nothing", frames.otherMs);
  }
  return 0;
}
