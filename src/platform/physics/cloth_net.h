#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "platform/physics/net_solver.h"
#include "platform/physics/world_link.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"

namespace hoopcraft::platform {

class SphereCollider;

namespace physics_detail {
class BulletWorld;
}

// A hoop net hung from a ring centred on this object (the rim: the ring lies in the object's
// local x-z plane and the net hangs along its local -y). It swings when the spheres it is given
// pass through it and settles back; it touches nothing else and pushes nothing. The physics
// world steps it with its substeps; without a world it hangs still in its rest shape.
//
// The shape fields are read when the net is switched on. The net goes to sleep (costs next to
// nothing) once it has settled and no sphere is within reach; it wakes when a sphere comes
// within reach or the rim moves.
class ClothNet : public ComponentOf<ClothNet> {
 public:
  float radius = 0.23f;
  float bottomRadius = 0.14f;
  float depth = 0.42f;
  int rows = 6;
  int columns = 12;
  // Fraction of the nodes' velocity lost per second.
  float damping = 4.0f;
  // Rounds of string passes per substep, each a pass one way and one back.
  int iterations = 2;
  // How far outside a sphere the strings stay.
  float thickness = 0.006f;
  // The fastest a node may fly, in m/s: what keeps a net that a ball dragged along from
  // swinging up over its ring.
  float maxSpeed = 2.0f;

  // Replaces the spheres the net collides with. A sphere switched off is ignored until it is
  // switched on again; a destroyed one is dropped.
  void SetSphereColliders(std::vector<SphereCollider*> colliders);
  std::vector<SphereCollider*> SphereColliders() const;

  // World positions of the nodes; ring 0 (the first `columns`) is the rim.
  const std::vector<glm::vec3>& Vertices() const { return _solver.Positions(); }
  const std::vector<uint32_t>& LineIndices() const { return _solver.LineIndices(); }
  const std::vector<uint32_t>& TriangleIndices() const { return _solver.TriangleIndices(); }
  // Asleep: settled, with no sphere within reach.
  bool IsSettled() const { return _asleep; }

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class physics_detail::BulletWorld;

  // Called by the world: before a frame's substeps (and again if reports moved things), and once
  // per substep; the rim's move is spread over the frame's substeps.
  void FollowRim();
  void Simulate(float dt, const glm::vec3& gravity, float frameDone);

  void Rebuild();
  void Wake();
  // The spheres within reach of the net; true when any is.
  bool GatherNearSpheres();

  NetSolver _solver;
  std::vector<std::pair<ObjectRef, SphereCollider*>> _colliders;
  std::vector<NetSolver::Sphere> _spheres;
  glm::mat4 _rimToWorld{1};
  bool _asleep = false;
  float _stillSeconds = 0;
  float _unsimulated = 0;  // substep time not yet stepped
  WorldLink<physics_detail::BulletWorld> _world;
};

}  // namespace hoopcraft::platform
