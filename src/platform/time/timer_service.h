#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/shared/subscription.h"

namespace hoopcraft::platform {

// One-shot timers, repeating intervals and per-frame streams on game time.
//
// - Timers count scaled time, fire at most once per frame and do not run at time scale 0.
// - A repeating timer keeps the time left over after a tick, up to one period: a period shorter
//   than a frame still fires once per frame, without piling up a debt.
// - Per-frame streams run every frame, also at time scale 0 (with a frame time of 0).
// - Anything started during a frame first counts the next frame.
class TimerService {
 public:
  TimerService() = default;
  TimerService(const TimerService&) = delete;
  TimerService& operator=(const TimerService&) = delete;

  [[nodiscard]] Subscription After(double seconds, std::function<void()> callback);
  [[nodiscard]] Subscription Every(double period, std::function<void()> callback);
  // `callback` gets the frame's scaled time.
  [[nodiscard]] Subscription EveryFrame(std::function<void(float deltaTime)> callback);

  // The main loop's timer phase for frame `frame`.
  void Tick(int64_t frame, float deltaTime);
  // The frame number that new timers are stamped with (they first count the frame after it).
  void SetCurrentFrame(int64_t frame) { _currentFrame = frame; }

  size_t PendingCount() const;

 private:
  enum class Kind { Once, Repeat, PerFrame };
  struct Entry {
    uint64_t id = 0;
    Kind kind = Kind::Once;
    double period = 0;
    double elapsed = 0;
    int64_t createdFrame = 0;
    std::function<void()> callback;
    std::function<void(float)> frameCallback;
    bool removed = false;
  };

  Subscription Add(Entry entry);
  void Remove(uint64_t id);
  void Fire(Entry& entry, float deltaTime);

  std::deque<Entry> _entries;
  uint64_t _lastId = 0;
  int64_t _currentFrame = 0;
  bool _ticking = false;
};

}  // namespace hoopcraft::platform
