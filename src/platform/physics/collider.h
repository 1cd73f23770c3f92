#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "platform/physics/bounds.h"
#include "platform/physics/world_link.h"
#include "platform/scene/component.h"
#include "platform/shared/signal.h"

namespace hoopcraft::platform {

class RigidBody;

namespace physics_detail {
class BulletWorld;
struct ColliderState;
}  // namespace physics_detail

// A shape in the physics world that follows its object's world transform (position, rotation
// and scale). With a RigidBody on the same object a solid collider is part of that body;
// otherwise it is static (it still follows its transform when moved). A trigger reports
// entries (OnTriggerEnter) and pushes nothing.
//
// Pairs are reported only when at least one side is a dynamic body.
class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);
  Collider& operator=(const Collider&) = delete;

  // Local centre of the shape, in the object's own (unscaled) units.
  const glm::vec3& Center() const { return _center; }
  void SetCenter(const glm::vec3& center);
  bool IsTrigger() const { return _trigger; }
  void SetTrigger(bool trigger);
  // A switched-off collider leaves the world at once for reports and before the next substep
  // for contacts; its object and other components are unaffected.
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);

  // Surface response, combined with the other collider's by averaging.
  float Friction() const { return _friction; }
  void SetFriction(float friction);
  // 0: no bounce, 1: elastic.
  float Bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness);

  // World axis-aligned bounds of the shape (from the transform; no world needed).
  virtual Bounds WorldBounds() const = 0;
  // The RigidBody on this collider's own object, if any.
  RigidBody* AttachedRigidBody() const;

  // The same reports as OnTriggerEnter/OnCollisionEnter, for a component that watches a
  // collider on another object; delivered after the collider's own object's components.
  [[nodiscard]] Subscription ObserveTriggerEnter(std::function<void(GameObject& other)> handler);
  [[nodiscard]] Subscription ObserveCollisionEnter(std::function<void(GameObject& other)> handler);

  void OnActivate() override;
  void OnDeactivate() override;

 protected:
  void Changed();

 private:
  friend class physics_detail::BulletWorld;

  glm::vec3 _center{0};
  bool _trigger = false;
  bool _enabled = true;
  float _friction = 0.6f;
  float _bounciness = 0;
  Signal<GameObject&> _triggerEntered;
  Signal<GameObject&> _collisionEntered;
  WorldLink<physics_detail::ColliderState> _state;
};

}  // namespace hoopcraft::platform
