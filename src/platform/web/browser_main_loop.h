#pragma once

#include <cstdint>
#include <functional>

#include "platform/app/engine.h"
#include "platform/app/refresh_pacer.h"
#include "platform/app/windowed_runner.h"

namespace hoopcraft::platform {

class Window;

// The windowed main loop in a browser. The browser calls it once per display refresh
// (emscripten_set_main_loop, on requestAnimationFrame) and shows what it drew; it never
// blocks. Each frame is the desktop's (WindowedRunner::RunFrame): the window's events, then
// the engine's frame of the time since the last one began, at most 0.1 s. Where the display
// refreshes faster than the engine's target frame rate, refreshes are left out (RefreshPacer)
// so that frames come no faster than it on average. A hidden page gets no refreshes, so the
// game stands still while the player is away.
class BrowserMainLoop {
 public:
  // The frames run so far, with their work and spacing in milliseconds (totals, so that a
  // measurement takes the difference of two readings).
  struct Times {
    int64_t frames = 0;
    double work = 0;  // in the frame's own code: events, update, drawing
    double worstWork = 0;
    int64_t intervals = 0;
    double intervalTotal = 0;  // from the start of one frame to the start of the next
  };

  // `firstFrame` runs once, after the first frame is drawn.
  BrowserMainLoop(Engine& engine, Window& window, std::function<void()> firstFrame);
  ~BrowserMainLoop();
  BrowserMainLoop(const BrowserMainLoop&) = delete;
  BrowserMainLoop& operator=(const BrowserMainLoop&) = delete;

  // Hands the frames to the browser and returns at once.
  void Start();
  const Times& FrameTimes() const { return _times; }

 private:
  static void Refresh(void* self);
  void OnRefresh();
  void RunFrame(double now);

  Engine& _engine;
  WindowedRunner _runner;
  std::function<void()> _firstFrame;
  bool _started = false;
  RefreshPacer _pacer;
  double _lastStart = 0;  // ms
  Times _times;
};

}  // namespace hoopcraft::platform
