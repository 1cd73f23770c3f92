/*
 * Picks the reading by precedence: a set time first, then the frame's stored reading, then the
 * system time shifted by the zone's current offset.
 */
#include "platform/time/clock.h"

#include <ctime>

namespace hoopcraft::platform {

int64_t Clock::NowLocalSeconds() const {
  if (_fixed) return *_fixed;
  if (_frameReading) return *_frameReading;
  return SystemLocalSeconds();
}

void Clock::BeginFrame() {
  if (!_fixed) _frameReading = SystemLocalSeconds();
}

int64_t Clock::SystemLocalSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<int64_t>(now) + local.tm_gmtoff;
}

}  // namespace hoopcraft::platform
