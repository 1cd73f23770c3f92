#include "platform/physics/cloth_net.h"

#include <stdexcept>
#include <string>

#include "platform/app/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {
namespace {

// Below this movement per substep (about 2.4 mm/s at 240 Hz) a node counts as still.
constexpr float kStillMove = 1e-5f;
// Substeps in a row that every node must be still before the net goes quiet.
constexpr int kStillStepsToSettle = 60;

glm::vec3 ScaleOf(const glm::mat4& m) {
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

}  // namespace

void ClothNet::SetSphereColliders(std::vector<SphereCollider*> colliders) {
  _colliders.clear();
  for (SphereCollider* collider : colliders) {
    if (collider != nullptr) _colliders.emplace_back(collider->Owner().Ref(), collider);
  }
}

std::vector<SphereCollider*> ClothNet::SphereColliders() const {
  std::vector<SphereCollider*> alive;
  for (const auto& [owner, collider] : _colliders) {
    if (owner) alive.push_back(collider);
  }
  return alive;
}

void ClothNet::OnActivate() {
  Rebuild();
  if (PhysicsWorld* world = GetEngine().Service<PhysicsWorld>()) world->Bullet().Attach(*this);
}

void ClothNet::OnDeactivate() {
  if (PhysicsWorld* world = GetEngine().Service<PhysicsWorld>(); world && _world) {
    world->Bullet().Detach(*this);
  }
}

void ClothNet::Rebuild() {
  if (rows < 1 || columns < 3) {
    throw std::invalid_argument(Owner().Path() +
                                ": a net needs at least 1 row and 3 columns, not " +
                                std::to_string(rows) + " and " + std::to_string(columns));
  }
  _rimToWorld = GetTransform().LocalToWorld();
  _solver.Build({radius, bottomRadius, depth, rows, columns}, _rimToWorld);
  _quiet = false;
  _stillSteps = 0;
}

void ClothNet::FollowRim() {
  const glm::mat4 rimToWorld = GetTransform().LocalToWorld();
  if (rimToWorld == _rimToWorld) return;
  const float jump = glm::length(glm::vec3(rimToWorld[3]) - glm::vec3(_rimToWorld[3]));
  const bool rescaled = glm::any(
      glm::greaterThan(glm::abs(ScaleOf(rimToWorld) - ScaleOf(_rimToWorld)), glm::vec3(1e-5f)));
  if (rescaled) {
    Rebuild();
    return;
  }
  // A hoop carried across the court in one frame would fling its net about: the net goes with
  // it as it hangs.
  if (jump > radius) {
    _solver.Carry(_rimToWorld, rimToWorld);
    _rimToWorld = rimToWorld;
    return;
  }
  _rimToWorld = rimToWorld;
  _solver.MovePins(rimToWorld);
  _quiet = false;
  _stillSteps = 0;
}

void ClothNet::GatherNearSpheres() {
  // Only spheres that reach the net's bounds can touch it this substep: the rest cost nothing.
  Bounds reach = _solver.CurrentBounds();
  reach.min -= glm::vec3(thickness);
  reach.max += glm::vec3(thickness);
  _spheres.clear();
  for (const auto& [owner, collider] : _colliders) {
    if (!owner || !collider->IsActive() || !collider->Enabled()) continue;
    const NetSolver::Sphere sphere{collider->WorldCenter(), collider->WorldRadius()};
    const glm::vec3 extent(sphere.radius);
    if (reach.Intersects({sphere.center - extent, sphere.center + extent})) {
      _spheres.push_back(sphere);
    }
  }
}

void ClothNet::Simulate(float dt, const glm::vec3& gravity, float frameDone) {
  GatherNearSpheres();
  const bool touched = !_spheres.empty();
  if (_quiet && !touched) return;
  const float largestMove =
      _solver.Step(dt, gravity, damping, iterations, thickness, _spheres, frameDone);
  _stillSteps = (largestMove < kStillMove && !touched) ? _stillSteps + 1 : 0;
  _quiet = _stillSteps >= kStillStepsToSettle;
}

}  // namespace hoopcraft::platform
