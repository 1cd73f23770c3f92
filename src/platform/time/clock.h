#pragma once

#include <cstdint>
#include <optional>

namespace hoopcraft::platform {

// The local wall-clock reading in seconds since 1970, as a local-time calendar would show it
// (the time-zone offset is added). Tests and automation can set or move it.
//
// Following the system time, it is read once a frame (BeginFrame, which the engine calls as each
// frame starts) and every read during that frame gives that reading: a frame never sees the clock
// tick half-way through, and a recording of the readings frame by frame plays back exactly.
class Clock {
 public:
  int64_t NowLocalSeconds() const;

  void Set(int64_t localSeconds) { _fixed = localSeconds; }
  // Moves the reading; a clock that follows the system time is frozen at its moved reading.
  void Advance(int64_t seconds) { _fixed = NowLocalSeconds() + seconds; }
  void FollowSystemTime() {
    _fixed.reset();
    _frameReading.reset();
  }
  // Takes the frame's reading of the system time (nothing to do while the clock is set).
  void BeginFrame();

 private:
  static int64_t SystemLocalSeconds();

  std::optional<int64_t> _fixed;
  std::optional<int64_t> _frameReading;
};

}  // namespace hoopcraft::platform
