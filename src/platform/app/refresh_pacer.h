#pragma once

#include <optional>

namespace hoopcraft::platform {

// Which of a display's refreshes run a frame, where the host calls the main loop once per
// refresh (a browser's requestAnimationFrame): each one on a 60 Hz display at a target of 60,
// every other one at 120 Hz, and on average no more than the target where the refresh rate is
// no multiple of it (90 Hz gives 60: two refreshes of three). A refresh up to a quarter of a
// frame before its frame is due still runs it, since displays and timers jitter (and a
// 120 Hz display's refreshes in between must not); a frame more than one period late (a stall,
// a hidden page) starts the count again.
class RefreshPacer {
 public:
  static constexpr double kEarlyShare = 0.25;

  // Whether the refresh at `nowMs` runs a frame at `targetFps` (0 or less: every refresh runs
  // one).
  bool Due(double nowMs, int targetFps);

 private:
  std::optional<double> _nextDue;
};

}  // namespace hoopcraft::platform
