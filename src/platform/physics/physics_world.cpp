#include "platform/physics/physics_world.h"

#include "platform/physics/bullet_world.h"

namespace hoopcraft::platform {

PhysicsWorld::PhysicsWorld(Settings settings)
    : _bullet(std::make_unique<physics_detail::BulletWorld>(settings.substep,
                                                            settings.maxSubstepsPerFrame)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Install(Engine& engine, Settings settings) {
  PhysicsWorld& world = engine.SetService(std::make_unique<PhysicsWorld>(settings));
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

}  // namespace hoopcraft::platform
