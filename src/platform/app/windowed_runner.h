#pragma once

#include <chrono>

#include "platform/app/engine.h"

namespace hoopcraft::platform {

class Window;

// The windowed main loop. Each frame: the window's events are pumped (so that the pointer sees
// them in the frame they arrive), then the engine runs a frame as long as the last one took,
// never more than 0.1 s (a stall, a dragged window), then the loop waits so that frames come
// no faster than the engine's target frame rate (vsync stays off, as the game asks).
class WindowedRunner {
 public:
  static constexpr double kLongestFrame = 0.1;

  WindowedRunner(Engine& engine, Window& window) : _engine(engine), _window(window) {}

  void Step();
  // Frames until the engine is asked to quit (closing the window asks), then OnAppQuit.
  void RunUntilQuit();
  // One frame without the wait: the window's events, then the engine's frame of `seconds`
  // (the time since the last frame began), at most kLongestFrame. A main loop that the host
  // paces (a browser's) calls this.
  void RunFrame(double seconds);

 private:
  using Clock = std::chrono::steady_clock;

  Engine& _engine;
  Window& _window;
  Clock::time_point _lastStart;
  bool _started = false;
};

}  // namespace hoopcraft::platform
