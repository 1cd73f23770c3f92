#pragma once

#include <functional>
#include <utility>

#include "platform/shared/asset.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/subscription.h"

namespace hoopcraft::platform {

// A named value shared by components.
//
// A write equal to the current value stores nothing and notifies nobody. Otherwise the value is
// stored, the change channel is raised with it, then history observers get (new, previous).
// Observing never delivers the current value: read it when you subscribe.
template <class T>
class Variable : public Asset {
 public:
  explicit Variable(T initial = T{}) : _value(std::move(initial)) {}

  const T& Value() const { return _value; }

  void SetValue(const T& value) {
    if (_value == value) return;
    T previous = std::exchange(_value, value);
    // Observers get the value of this write even if one of them writes again meanwhile.
    const T current = _value;
    _changed.Raise(current);
    _history.Raise(current, previous);
  }

  [[nodiscard]] Subscription Observe(std::function<void(const T&)> handler) {
    return _changed.Observe(std::move(handler));
  }

  [[nodiscard]] Subscription ObserveWithHistory(
      std::function<void(const T& current, const T& previous)> handler) {
    return _history.Observe(std::move(handler));
  }

  EventChannel<T>& ChangeChannel() { return _changed; }

 private:
  T _value;
  EventChannel<T> _changed;
  Signal<const T&, const T&> _history;
};

// A read-only value set by content.
template <class T>
class Constant : public Asset {
 public:
  explicit Constant(T value = T{}) : _value(std::move(value)) {}
  const T& Value() const { return _value; }

 private:
  T _value;
};

}  // namespace hoopcraft::platform
