#pragma once

#include <memory>

namespace hoopcraft::platform {

class GameObject;

// A handle to a scene object that turns null when the object is destroyed. Timers, tweens,
// shared variables and lists hold objects through it so that they never reach a dead one.
class ObjectRef {
 public:
  ObjectRef() = default;

  GameObject* Get() const { return _slot ? *_slot : nullptr; }
  GameObject* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Two handles are equal when they were made for the same object (alive or not).
  bool operator==(const ObjectRef& other) const { return _slot == other._slot; }

 private:
  friend class GameObject;
  explicit ObjectRef(std::shared_ptr<GameObject*> slot) : _slot(std::move(slot)) {}
  std::shared_ptr<GameObject*> _slot;
};

}  // namespace hoopcraft::platform
