#include "platform/app/windowed_runner.h"

#include <algorithm>
#include <thread>

#include "platform/app/window.h"

namespace hoopcraft::platform {

void WindowedRunner::Step() {
  const Clock::time_point start = Clock::now();
  const int target = _engine.Time().TargetFrameRate();
  double seconds = target > 0 ? 1.0 / target : 1.0 / 60;
  if (_started) seconds = std::chrono::duration<double>(start - _lastStart).count();
  _started = true;
  _lastStart = start;
  RunFrame(seconds);
  if (target > 0) {
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(1.0 / target)));
  }
}

void WindowedRunner::RunFrame(double seconds) {
  _window.PumpEvents();
  _engine.StepFrame(static_cast<float>(std::clamp(seconds, 0.0, kLongestFrame)));
}

void WindowedRunner::RunUntilQuit() {
  while (!_engine.QuitRequested()) Step();
  _engine.SendAppQuit();
}

}  // namespace hoopcraft::platform
