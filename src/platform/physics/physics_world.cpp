/*
 * Puts a thin front on the Bullet world: most calls go straight through to it. Install registers
 * the world as an engine service and has the Physics phase advance it by the frame's time, while
 * Restart first walks the scene to give the Bullet side an order for its objects.
 */
#include "platform/physics/physics_world.h"

#include <unordered_map>

#include "platform/physics/bullet_world.h"

namespace hoopcraft::platform {

PhysicsWorld::PhysicsWorld(Settings settings)
    : _bullet(std::make_unique<physics_detail::BulletWorld>(settings.substep,
                                                            settings.maxSubstepsPerFrame)) {}

// Defined here because the unique_ptr can only delete BulletWorld where its full type is known;
// the header just declares it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Install(Engine& engine, Settings settings) {
  PhysicsWorld& world = engine.SetService(std::make_unique<PhysicsWorld>(settings));
  world._engine = &engine;
  // The handler refers to the world, so its subscription is kept in that same world.
  world._phaseSubscription = engine.Phase(FramePhase::Physics).Observe([&world, &engine] {
    world.Advance(engine.Time().DeltaTime());
  });
  return world;
}

glm::vec3 PhysicsWorld::Gravity() const {
  return _bullet->Gravity();
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  _bullet->SetGravity(gravity);
}

float PhysicsWorld::Substep() const {
  return _bullet->Substep();
}

void PhysicsWorld::Advance(float seconds) {
  _bullet->Advance(seconds);
}

int64_t PhysicsWorld::SubstepCount() const {
  return _bullet->SubstepCount();
}

namespace {

void RankTree(const GameObject& object, std::unordered_map<const GameObject*, uint64_t>& ranks) {
  // The map's size before the insert is the next free rank, so parents come before children: a
  // root gets 0, its first child 1, that child's child 2, the root's second child 3.
  ranks.emplace(&object, ranks.size());
  for (const auto& child : object.Children()) RankTree(*child, ranks);
}

}  // namespace

void PhysicsWorld::SetNetsSimulated(bool simulated) {
  _bullet->SetNetsSimulated(simulated);
}

void PhysicsWorld::SetIdleSubstepsSkipped(bool skipped) {
  _bullet->SetIdleSubstepsSkipped(skipped);
}

void PhysicsWorld::Restart() {
  std::unordered_map<const GameObject*, uint64_t> ranks;
  // A world made without Install has no engine and ranks nothing, so each lookup below gives
  // UINT64_MAX, as for an object outside the tree.
  if (_engine != nullptr) {
    for (const auto& root : _engine->Roots()) RankTree(*root, ranks);
  }
  _bullet->Restart([&ranks](const GameObject& object) {
    const auto found = ranks.find(&object);
    return found != ranks.end() ? found->second : UINT64_MAX;
  });
}

}  // namespace hoopcraft::platform
