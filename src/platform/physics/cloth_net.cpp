#include "platform/physics/cloth_net.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/app/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {
namespace {

// The net's own step, every other physics substep at the usual 240 Hz: a cloth swings the same
// at 120 Hz, for half the cost.
constexpr float kStep = 1.0f / 120;
// Below this speed (a fifth of a millimetre a frame) a node counts as still: a net stopped at
// that speed shows no jump.
constexpr float kStillSpeed = 0.012f;
// How long every node must be still before the net goes to sleep.
constexpr float kStillSecondsToSettle = 0.25f;
// How far from the net's bounds a sphere wakes it (and keeps it awake): more than a thrown
// ball moves in a substep, so the net is awake before the ball touches it.
constexpr float kWakeReach = 0.15f;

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
  Wake();
}

void ClothNet::Wake() {
  _asleep = false;
  _stillSeconds = 0;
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
  Wake();
}

bool ClothNet::GatherNearSpheres() {
  // Only spheres that reach the net's bounds can touch it: the rest cost nothing.
  Bounds reach = _solver.CurrentBounds();
  reach.min -= glm::vec3(thickness + kWakeReach);
  reach.max += glm::vec3(thickness + kWakeReach);
  _spheres.clear();
  for (const auto& [owner, collider] : _colliders) {
    if (!owner || !collider->IsActive() || !collider->Enabled()) continue;
    const NetSolver::Sphere sphere{collider->WorldCenter(), collider->WorldRadius()};
    const glm::vec3 extent(sphere.radius);
    if (reach.Intersects({sphere.center - extent, sphere.center + extent})) {
      _spheres.push_back(sphere);
    }
  }
  return !_spheres.empty();
}

void ClothNet::Simulate(float dt, const glm::vec3& gravity, float frameDone) {
  // Time gathers up to a step; the frame's last substep steps whatever is left, so that the
  // net is where it should be when the frame is drawn.
  _unsimulated += dt;
  if (_unsimulated < kStep * 0.999f && frameDone < 1) return;
  const float step = std::exchange(_unsimulated, 0.0f);
  const bool near = GatherNearSpheres();
  if (_asleep && !near) return;
  if (near) Wake();
  const float largestMove =
      _solver.Step(step, gravity, {damping, iterations, thickness, maxSpeed}, _spheres, frameDone);
  _stillSeconds = largestMove < kStillSpeed * step && !near ? _stillSeconds + step : 0;
  if (_stillSeconds >= kStillSecondsToSettle) {
    // Asleep from rest: whatever drift is left would otherwise come back at the next wake.
    _solver.Still();
    _asleep = true;
  }
}

}  // namespace hoopcraft::platform
