/*
 * Runs the engine's frames from the browser's refresh callback. Start registers Refresh with this
 * object as its argument; each refresh then either ends the loop on a quit request or asks the
 * pacer whether a frame is due. A frame that runs adds its work and spacing to the totals.
 */
#include "platform/web/browser_main_loop.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>

namespace hoopcraft::platform {

BrowserMainLoop::BrowserMainLoop(Engine& engine, Window& window, std::function<void()> firstFrame)
    : _engine(engine), _runner(engine, window), _firstFrame(std::move(firstFrame)) {}

BrowserMainLoop::~BrowserMainLoop() {
  if (_started) emscripten_cancel_main_loop();
}

void BrowserMainLoop::Start() {
  if (_started) return;
  _started = true;
  // 0 frames per second: the browser's refresh paces the loop; false: Start returns.
  emscripten_set_main_loop_arg(&BrowserMainLoop::Refresh, this, 0, false);
}

void BrowserMainLoop::Refresh(void* self) {
  static_cast<BrowserMainLoop*>(self)->OnRefresh();
}

void BrowserMainLoop::OnRefresh() {
  if (_engine.QuitRequested()) {
    emscripten_cancel_main_loop();
    // Keeps the destructor from cancelling a loop that has already ended.
    _started = false;
    _engine.SendAppQuit();
    return;
  }
  const double now = emscripten_get_now();
  if (_pacer.Due(now, _engine.Time().TargetFrameRate())) RunFrame(now);
}

void BrowserMainLoop::RunFrame(double now) {
  const int target = _engine.Time().TargetFrameRate();
  const bool first = _lastStart == 0;
  // The first frame has no predecessor, so it gets one target interval, or 1/60 s without a
  // positive target.
  const double seconds = first ? 1.0 / (target > 0 ? target : 60) : (now - _lastStart) / 1000.0;
  if (!first) {
    _times.intervalTotal += now - _lastStart;
    ++_times.intervals;
  }
  _lastStart = now;
  _runner.RunFrame(seconds);
  const double work = emscripten_get_now() - now;
  ++_times.frames;
  _times.work += work;
  _times.worstWork = std::max(_times.worstWork, work);
  if (first && _firstFrame) std::exchange(_firstFrame, {})();
}

}  // namespace hoopcraft::platform
