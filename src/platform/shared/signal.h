#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <typeinfo>
#include <utility>

#include "platform/shared/subscription.h"

namespace hoopcraft::platform {

// An ordered list of handlers called synchronously by Raise.
//
// - Handlers run in registration order; a nested Raise (from inside a handler) runs to
//   completion before the outer one goes on.
// - A handler added during a Raise is not called by that Raise; one removed during a Raise is
//   not called after its removal.
// - Register/Unregister match by identity: the same target object and the same method.
// - Steady-state Raise allocates nothing: entries live in a deque (stable while appending) and
//   removed entries are compacted only once no Raise is running.
template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  void Raise(Args... args) {
    ++_raiseDepth;
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& entry = _entries[i];
      if (!entry.removed) entry.handler(args...);
    }
    if (--_raiseDepth == 0 && _removedCount > 0) Compact();
  }

  // Calls `method` on `target`; undone by Unregister with the same pair.
  template <class Target, class Method>
  void Register(Target* target, Method method) {
    Entry& entry = Append([target, method](Args... args) { std::invoke(method, target, args...); });
    entry.identity = Identity::Of(target, method);
  }

  template <class Target, class Method>
  void Unregister(Target* target, Method method) {
    const Identity identity = Identity::Of(target, method);
    for (Entry& entry : _entries) {
      if (!entry.removed && entry.identity == identity) {
        Remove(entry);
        return;
      }
    }
  }

  [[nodiscard]] Subscription Observe(Handler handler) {
    const uint64_t id = Append(std::move(handler)).id;
    return Subscription([this, id] { RemoveById(id); });
  }

  size_t HandlerCount() const { return _entries.size() - _removedCount; }

 private:
  // What a (target, member function) pair compares by. Member-function pointers of different
  // classes are not comparable in C++, so the pointer's bytes are compared along with its type.
  struct Identity {
    const void* target = nullptr;
    const std::type_info* methodType = nullptr;
    std::array<std::byte, 2 * sizeof(void*)> methodBytes{};

    template <class Target, class Method>
    static Identity Of(Target* target, Method method) {
      static_assert(sizeof(Method) <= sizeof(methodBytes), "unexpected method pointer size");
      Identity identity;
      identity.target = target;
      identity.methodType = &typeid(Method);
      std::memcpy(identity.methodBytes.data(), &method, sizeof(Method));
      return identity;
    }
    bool operator==(const Identity& other) const {
      return target != nullptr && target == other.target && *methodType == *other.methodType &&
             methodBytes == other.methodBytes;
    }
  };

  struct Entry {
    uint64_t id = 0;
    Handler handler;
    Identity identity;
    bool removed = false;
  };

  Entry& Append(Handler handler) {
    Entry& entry = _entries.emplace_back();
    entry.id = ++_lastId;
    entry.handler = std::move(handler);
    return entry;
  }

  void RemoveById(uint64_t id) {
    for (Entry& entry : _entries) {
      if (entry.id == id && !entry.removed) {
        Remove(entry);
        return;
      }
    }
  }

  void Remove(Entry& entry) {
    entry.removed = true;
    ++_removedCount;
    if (_raiseDepth == 0) Compact();
  }

  void Compact() {
    std::erase_if(_entries, [](const Entry& entry) { return entry.removed; });
    _removedCount = 0;
  }

  std::deque<Entry> _entries;
  uint64_t _lastId = 0;
  size_t _removedCount = 0;
  int _raiseDepth = 0;
};

}  // namespace hoopcraft::platform
