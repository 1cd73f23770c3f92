/*
 * Decides at each refresh whether a frame is due.
 */
#include "platform/app/refresh_pacer.h"

namespace hoopcraft::platform {

bool RefreshPacer::Due(double nowMs, int targetFps) {
  if (targetFps <= 0) {
    _nextDue.reset();
    return true;
  }
  const double period = 1000.0 / targetFps;
  if (_nextDue && nowMs < *_nextDue - period * kEarlyShare) return false;
  const bool late = !_nextDue || nowMs - *_nextDue > period;
  // Stepping from the due time, not from now, keeps jitter from shifting the average rate.
  _nextDue = late ? nowMs + period : *_nextDue + period;
  return true;
}

}  // namespace hoopcraft::platform
