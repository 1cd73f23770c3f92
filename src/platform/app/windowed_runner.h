#pragma once

#include <chrono>

#include "platform/app/engine.h"

namespace hoopcraft::platform {

class Window;

// The windowed main loop. Each frame: the window's events are pumped (so that the pointer sees
// them in the frame they arrive), then the engine runs a frame of exactly 1/60 s, as the
// headless loop does, then the loop waits so that frames come no faster than the engine's target
// frame rate, 60 a second as the game sets it (vsync stays off, as the game asks; a target of 0
// does not wait). A frame of game time never depends on the display or on how long
// the last frame took, so the same input plays the same game in the window and headless, and a
// recording made on a 144 Hz screen plays back the same anywhere. A machine that cannot keep up
// plays slower rather than in bigger steps.
class WindowedRunner {
 public:
  static constexpr double kLongestFrame = 0.1;

  WindowedRunner(Engine& engine, Window& window) : _engine(engine), _window(window) {}

  // Pumps the window's events and runs one frame.
  void Step();
  // Pumps the window's events without running a frame (a paused replay still answers its keys
  // and its close button); waits out a frame's time.
  void Idle();
  // Frames until the engine is asked to quit (closing the window asks), then OnAppQuit.
  void RunUntilQuit();
  // One frame without the wait: the window's events, then the engine's frame of `seconds`
  // (the time since the last frame began), at most kLongestFrame. A main loop that the host
  // paces (a browser's) calls this.
  void RunFrame(double seconds);

 private:
  using Clock = std::chrono::steady_clock;

  void Pace();

  Engine& _engine;
  Window& _window;
  Clock::time_point _next;
  bool _started = false;
};

}  // namespace hoopcraft::platform
