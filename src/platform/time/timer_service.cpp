#include "platform/time/timer_service.h"

#include <algorithm>
#include <cmath>

namespace hoopcraft::platform {
namespace {
// Sixty frames of 1/60 s add up to a hair under one second in binary; a timer of one second
// must still fire on the sixtieth frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Subscription TimerService::After(double seconds, std::function<void()> callback) {
  Entry entry;
  entry.kind = Kind::Once;
  entry.period = std::max(0.0, seconds);
  entry.callback = std::move(callback);
  return Add(std::move(entry));
}

Subscription TimerService::Every(double period, std::function<void()> callback) {
  Entry entry;
  entry.kind = Kind::Repeat;
  entry.period = std::max(0.0, period);
  entry.callback = std::move(callback);
  return Add(std::move(entry));
}

Subscription TimerService::EveryFrame(std::function<void(float)> callback) {
  Entry entry;
  entry.kind = Kind::PerFrame;
  entry.frameCallback = std::move(callback);
  return Add(std::move(entry));
}

Subscription TimerService::Add(Entry entry) {
  entry.id = ++_lastId;
  entry.createdFrame = _currentFrame;
  const uint64_t id = entry.id;
  _entries.push_back(std::move(entry));
  return Subscription([this, id] { Remove(id); });
}

void TimerService::Remove(uint64_t id) {
  for (Entry& entry : _entries) {
    if (entry.id == id) entry.removed = true;
  }
  if (!_ticking) std::erase_if(_entries, [](const Entry& e) { return e.removed; });
}

void TimerService::Tick(int64_t frame, float deltaTime) {
  _currentFrame = frame;
  _ticking = true;
  const size_t count = _entries.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = _entries[i];
    if (entry.removed || entry.createdFrame >= frame) continue;
    Fire(entry, deltaTime);
  }
  _ticking = false;
  std::erase_if(_entries, [](const Entry& e) { return e.removed; });
}

void TimerService::Fire(Entry& entry, float deltaTime) {
  if (entry.kind == Kind::PerFrame) {
    entry.frameCallback(deltaTime);
    return;
  }
  if (deltaTime <= 0) return;
  entry.elapsed += deltaTime;
  if (entry.elapsed + kTimeEpsilon < entry.period) return;
  if (entry.kind == Kind::Once) {
    entry.removed = true;
  } else {
    entry.elapsed =
        entry.period > 0 ? std::max(0.0, std::fmod(entry.elapsed - entry.period, entry.period)) : 0;
  }
  // The callback may dispose this or other timers, or start new ones: `entry` stays valid
  // because the deque is only appended to while ticking.
  entry.callback();
}

size_t TimerService::PendingCount() const {
  return static_cast<size_t>(
      std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.removed; }));
}

}  // namespace hoopcraft::platform
