/*
 * Passes a component's body settings, velocities and torque to the Bullet world. Activation
 * attaches the component to the world; from then on `_entry` links the two, and setters report
 * through `Changed`. Velocity calls go straight to the live Bullet body when there is one and the
 * component is dynamic; otherwise the stored fields answer. Torque is only added up here.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {
namespace {

PhysicsWorld* WorldOf(const Component& component) {
  return component.GetEngine().Service<PhysicsWorld>();
}

}  // namespace

void RigidBody::OnActivate() {
  if (PhysicsWorld* world = WorldOf(*this)) world->Bullet().Attach(*this);
}

void RigidBody::OnDeactivate() {
  if (PhysicsWorld* world = WorldOf(*this); world && _entry) world->Bullet().Detach(*this);
}

// Does nothing while unlinked, which lets the constructor call `SetMass` before the component
// belongs to an object.
void RigidBody::Changed() {
  if (!_entry) return;
  if (PhysicsWorld* world = WorldOf(*this)) world->Bullet().Changed(*_entry.Get());
}

void RigidBody::SetMass(float mass) {
  // Bullet takes a mass of zero to mean a static body, so 0 or -2 becomes 1e-6 and the body stays
  // dynamic.
  _mass = std::max(mass, 1e-6f);
  Changed();
}

glm::vec3 RigidBody::Velocity() const {
  const btRigidBody* rigid = physics_detail::BulletWorld::LiveBody(_entry.Get());
  if (rigid == nullptr || _kinematic) return _velocity;
  return physics_detail::FromBullet(rigid->getLinearVelocity());
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  _velocity = velocity;
  if (_useGravity) {
    if (PhysicsWorld* world = WorldOf(*this)) _velocity += world->Bullet().LaunchRaise();
  }
  btRigidBody* rigid = physics_detail::BulletWorld::LiveBody(_entry.Get());
  if (rigid == nullptr || _kinematic) return;
  rigid->setLinearVelocity(physics_detail::ToBullet(_velocity));
  // Bullet does not wake a sleeping body when its velocity is set; without this a resting body
  // would stay put.
  rigid->activate(true);
}

glm::vec3 RigidBody::AngularVelocity() const {
  const btRigidBody* rigid = physics_detail::BulletWorld::LiveBody(_entry.Get());
  if (rigid == nullptr || _kinematic) return _angularVelocity;
  return physics_detail::FromBullet(rigid->getAngularVelocity());
}

void RigidBody::SetAngularVelocity(const glm::vec3& angularVelocity) {
  _angularVelocity = angularVelocity;
  btRigidBody* rigid = physics_detail::BulletWorld::LiveBody(_entry.Get());
  if (rigid == nullptr || _kinematic) return;
  rigid->setAngularVelocity(physics_detail::ToBullet(angularVelocity));
  rigid->activate(true);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (_kinematic == kinematic) return;
  // Before the flag flips, so that a moving body's velocity is kept (and then dropped).
  Changed();
  _kinematic = kinematic;
  // Cleared only on the way into kinematic: a velocity set while kinematic is stored and survives
  // the switch back.
  if (kinematic) _velocity = _angularVelocity = _pendingTorque = glm::vec3(0);
}

void RigidBody::SetUseGravity(bool useGravity) {
  if (_useGravity == useGravity) return;
  Changed();
  _useGravity = useGravity;
}

void RigidBody::SetDrag(float drag) {
  Changed();
  _drag = drag;
}

void RigidBody::SetAngularDrag(float angularDrag) {
  Changed();
  _angularDrag = angularDrag;
}

void RigidBody::AddRelativeTorque(const glm::vec3& torque) {
  // Turned into world axes now, so the waiting torque does not follow later rotation.
  AddTorque(GetTransform().Rotation() * torque);
}

void RigidBody::AddTorque(const glm::vec3& torque) {
  if (_kinematic) return;
  _pendingTorque += torque;
}

}  // namespace hoopcraft::platform
