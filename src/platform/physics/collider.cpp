/*
 * Keeps a collider's settings in plain fields and tells the physics world about them only while
 * the collider is attached to it. Activation attaches and deactivation detaches, each looking the
 * world up through the engine, so an engine without one is simply passed over. Each setter stores
 * its value first and then calls Changed, which hands the collider's entry to the Bullet side.
 */
#include "platform/physics/collider.h"

#include "platform/app/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {

// Only the settings are copied: the link to the world and both signals start empty, so a copy
// joins through its own activation and the original's observers do not hear its reports.
Collider::Collider(const Collider& other)
    : Component(other),
      _center(other._center),
      _trigger(other._trigger),
      _enabled(other._enabled),
      _friction(other._friction),
      _bounciness(other._bounciness) {}

void Collider::OnActivate() {
  if (PhysicsWorld* world = GetEngine().Service<PhysicsWorld>()) world->Bullet().Attach(*this);
}

void Collider::OnDeactivate() {
  if (PhysicsWorld* world = GetEngine().Service<PhysicsWorld>(); world && _state) {
    world->Bullet().Detach(*this);
  }
}

void Collider::Changed() {
  // Not attached, so there is no entry to pass on; the new value just stays in its field.
  if (!_state) return;
  if (PhysicsWorld* world = GetEngine().Service<PhysicsWorld>()) {
    world->Bullet().Changed(*_state->entry);
  }
}

void Collider::SetCenter(const glm::vec3& center) {
  _center = center;
  Changed();
}

void Collider::SetTrigger(bool trigger) {
  _trigger = trigger;
  Changed();
}

void Collider::SetEnabled(bool enabled) {
  _enabled = enabled;
  Changed();
}

void Collider::SetFriction(float friction) {
  _friction = friction;
  Changed();
}

void Collider::SetBounciness(float bounciness) {
  _bounciness = bounciness;
  Changed();
}

RigidBody* Collider::AttachedRigidBody() const {
  return Owner().GetComponent<RigidBody>();
}

Subscription Collider::ObserveTriggerEnter(std::function<void(GameObject&)> handler) {
  return _triggerEntered.Observe(std::move(handler));
}

Subscription Collider::ObserveCollisionEnter(std::function<void(GameObject&)> handler) {
  return _collisionEntered.Observe(std::move(handler));
}

}  // namespace hoopcraft::platform
