#include "platform/app/windowed_runner.h"

#include <algorithm>
#include <thread>

#include "platform/app/runner.h"
#include "platform/app/window.h"

namespace hoopcraft::platform {

void WindowedRunner::Step() {
  _window.PumpEvents();
  _engine.StepFrame(Runner::kFrameSeconds);
  Pace();
}

void WindowedRunner::Idle() {
  _window.PumpEvents();
  Pace();
}

void WindowedRunner::Pace() {
  const int target = _engine.Time().TargetFrameRate();
  if (target <= 0) return;
  const auto frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
  const Clock::time_point now = Clock::now();
  if (!_started || now - _next > 4 * frame) {
    // The first frame, or a stall (a dragged window, a slow machine): the pace starts again
    // from here rather than hurrying to catch up.
    _started = true;
    _next = now;
  }
  _next += frame;
  std::this_thread::sleep_until(_next);
}

// The browser's frames are as long as the host made them: it paces them itself.
void WindowedRunner::RunFrame(double seconds) {
  _window.PumpEvents();
  _engine.StepFrame(static_cast<float>(std::clamp(seconds, 0.0, kLongestFrame)));
}

void WindowedRunner::RunUntilQuit() {
  while (!_engine.QuitRequested()) Step();
  _engine.SendAppQuit();
}

}  // namespace hoopcraft::platform
