#pragma once

#include <glm/glm.hpp>

#include "platform/physics/world_link.h"
#include "platform/scene/component.h"

namespace hoopcraft::platform {

namespace physics_detail {
class BulletWorld;
struct ObjectEntry;
}  // namespace physics_detail

// A body moved by the physics world. Its shape is made of the solid colliders on its own
// object; colliders on other objects (children included) are separate static colliders.
//
// - Dynamic (the default): moved by gravity, forces and contacts; its pose is written to the
//   transform after every substep. Setting the transform's position or rotation by hand
//   teleports it, keeping its velocity.
// - Kinematic: hangs where its transform puts it, pushes dynamic bodies, is pushed by nothing.
//   Making a body kinematic stops it; made dynamic again it starts from rest unless a velocity
//   is set.
// - Switched off (the object or the component), it leaves the world and forgets its velocity;
//   switched on, it comes back at its transform's pose.
// - No damping unless `SetDrag`/`SetAngularDrag` ask for it.
//
// Every setter works whether or not the body is in the world yet.
class RigidBody : public ComponentOf<RigidBody> {
 public:
  RigidBody() = default;
  explicit RigidBody(float mass) { SetMass(mass); }

  float Mass() const { return _mass; }
  // Kilograms; at least 1e-6.
  void SetMass(float mass);

  // World velocity in m/s. Setting it on a body that falls under gravity raises it by
  // ½·|g|·substep against gravity, once: the world integrates velocity before position, and
  // without the raise a thrown body would run low by ½·g·t·substep after t seconds. Read back
  // at once, the velocity includes that raise.
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // World angular velocity in radians per second.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& angularVelocity);

  bool IsKinematic() const { return _kinematic; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool useGravity);

  // Fractions of the velocity lost per second (0: none).
  float Drag() const { return _drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float angularDrag);

  // A torque in the body's own frame (N·m), applied as a continuous force during the next
  // substep and then spent, like a force pushing for one step; not an impulse.
  void AddRelativeTorque(const glm::vec3& torque);
  // The same in world axes.
  void AddTorque(const glm::vec3& torque);

  // True while the body is in a world (its object active, a world installed).
  bool IsInWorld() const { return static_cast<bool>(_entry); }

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class physics_detail::BulletWorld;

  void Changed();

  float _mass = 1;
  bool _kinematic = false;
  bool _useGravity = true;
  float _drag = 0;
  float _angularDrag = 0;
  // Held here while the body is out of the world or waiting to be rebuilt.
  glm::vec3 _velocity{0};
  glm::vec3 _angularVelocity{0};
  // World-axis torque waiting for the next substep.
  glm::vec3 _pendingTorque{0};
  WorldLink<physics_detail::ObjectEntry> _entry;
};

}  // namespace hoopcraft::platform
