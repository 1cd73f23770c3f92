#pragma once

#include <functional>
#include <utility>

namespace hoopcraft::platform {

// The RAII handle of a handler, timer or stream: disposing it (or destroying it) ends the
// subscription; disposing twice is harmless. Ownership moves with std::move.
//
// Copying gives an *empty* handle rather than a second owner. That is what a component copied
// by Instantiate needs: the copy starts with none of its original's live subscriptions.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> dispose) : _dispose(std::move(dispose)) {}
  Subscription(Subscription&& other) noexcept : _dispose(std::exchange(other._dispose, {})) {}
  Subscription(const Subscription& /*unused*/) noexcept {}
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  void Dispose();
  bool IsActive() const { return static_cast<bool>(_dispose); }

 private:
  std::function<void()> _dispose;
};

inline Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Dispose();
    _dispose = std::exchange(other._dispose, {});
  }
  return *this;
}

inline void Subscription::Dispose() {
  if (auto dispose = std::exchange(_dispose, {})) dispose();
}

}  // namespace hoopcraft::platform
