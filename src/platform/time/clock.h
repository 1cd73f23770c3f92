#pragma once

#include <cstdint>
#include <optional>

namespace hoopcraft::platform {

// The local wall-clock reading in seconds since 1970, as a local-time calendar would show it
// (the time-zone offset is added). Tests and automation can set or move it.
class Clock {
 public:
  int64_t NowLocalSeconds() const;

  void Set(int64_t localSeconds) { _fixed = localSeconds; }
  // Moves the reading; a clock that follows the system time is frozen at its moved reading.
  void Advance(int64_t seconds) { _fixed = NowLocalSeconds() + seconds; }
  void FollowSystemTime() { _fixed.reset(); }

 private:
  std::optional<int64_t> _fixed;
};

}  // namespace hoopcraft::platform
