#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace hoopcraft {

class GameApp;
class ReplayPlayer;

// The game in its window, a frame of 1/60 s at a time (WindowedRunner), until the player closes
// the window, a number of frames has run, or a screenshot has been written.
class WindowedGame {
 public:
  static constexpr int kDefaultScreenshotFrames = 30;

  struct Options {
    // A PNG of the frame drawn after `screenshotFrames` frames; the run ends with it.
    std::optional<std::string> screenshot;
    int screenshotFrames = kDefaultScreenshotFrames;
    // Then the one-line summary (as headless) and the end.
    std::optional<int64_t> frames;
  };

  // `game` must be windowed and started. Returns the exit status: 0, or 1 when the screenshot
  // could not be written (the reason is printed).
  static int Run(GameApp& game, const Options& options);

  // Shows a replay in `game` (windowed, started, made for `player`) at the normal speed: Space
  // pauses and goes on, the right arrow steps a paused replay by a frame, Esc or closing the
  // window ends it. After the recorded end the game runs on a moment, so that its card shows,
  // then waits to be closed. `print` hears the play-by-play and the verdict. Returns 0, or 1
  // when the playing parted from the recording (or the screenshot failed).
  static int Replay(GameApp& game, ReplayPlayer& player, const Options& options,
                    const std::function<void(const std::string&)>& print);
};

}  // namespace hoopcraft
