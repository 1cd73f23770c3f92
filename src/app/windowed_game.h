#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hoopcraft {

class GameApp;

// The game in its window, frames measured against the wall clock (WindowedRunner), until the
// player closes the window, a number of frames has run, or a screenshot has been written.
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
};

}  // namespace hoopcraft
