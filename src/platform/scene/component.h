#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/shared/subscription.h"

namespace hoopcraft::platform {

class Engine;
class GameObject;
class Transform;

// A behaviour attached to a scene object. The engine calls the virtual callbacks in the order
// the main loop documents (engine.h); all are empty by default.
//
// Copies (Instantiate) are made by the copy constructor of the concrete class: a copy has no
// owner, no subscriptions and no lifecycle history until it is attached.
class Component {
 public:
  Component() = default;
  Component(const Component& /*unused*/) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual std::unique_ptr<Component> Clone() const = 0;

  // First time the object is active in the hierarchy.
  virtual void OnLoad() {}
  virtual void OnActivate() {}
  // Once, at the start of the first update phase after the first activation.
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnDeactivate() {}
  virtual void OnDestroy() {}
  // `other` is the object of the collider touched.
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnCollisionEnter(GameObject& /*other*/) {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}

  GameObject& Owner() const { return *_owner; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;

  bool IsActive() const { return _activated; }
  bool IsDestroyed() const { return _destroyed; }

 protected:
  // Hands a subscription to the engine, which disposes it when this component next becomes
  // inactive (or is destroyed).
  void UntilDeactivated(Subscription subscription);
  // Disposed when this component is destroyed.
  void UntilDestroyed(Subscription subscription);

 private:
  friend class Engine;
  friend class GameObject;

  GameObject* _owner = nullptr;
  bool _born = false;
  bool _loaded = false;
  bool _activated = false;
  bool _started = false;
  bool _destroyed = false;
  uint64_t _activationStamp = 0;
  std::vector<Subscription> _untilDeactivated;
  std::vector<Subscription> _untilDestroyed;
};

// Gives a component class its Clone through its copy constructor:
//   class Ball : public ComponentOf<Ball> { ... };
// A family of components sharing an abstract base (itself derived from Component) names it:
//   class MeshRenderer : public ComponentOf<MeshRenderer, Drawable> { ... };
template <class Derived, class Base = Component>
class ComponentOf : public Base {
  static_assert(std::is_base_of_v<Component, Base>);

 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace hoopcraft::platform
