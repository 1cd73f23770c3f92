#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "platform/app/engine.h"
#include "platform/shared/subscription.h"

namespace hoopcraft::platform {

namespace physics_detail {
class BulletWorld;
}

// The rigid-body world (Bullet behind it), in metres, kilograms and seconds.
//
// Contract:
// - Each frame's Physics phase adds the scaled frame time to an accumulator and runs whole
//   fixed substeps of `Settings::substep` seconds; the rest waits for the next frame. A time
//   scale of 0 runs none. At most `maxSubstepsPerFrame` run in one frame; time beyond that is
//   dropped so that a long stall does not snowball.
// - Before the substeps, the world takes in what game code changed since the last frame:
//   components switched on or off, collider sizes and flags, transforms moved by hand (a moved
//   dynamic body is teleported and keeps its velocity; a kinematic body and static colliders
//   simply follow their transform). After each substep dynamic bodies write their pose back to
//   their transforms.
// - After each substep, every pair of colliders that started touching in it gets one
//   OnTriggerEnter (when either collider is a trigger) or OnCollisionEnter, delivered to every
//   active component of both objects: pairs in the order their colliders joined the world,
//   within a pair the earlier-joined object first. A pair that stays in touch is not reported
//   again; one that separates and touches again is. Nothing of the game runs inside Bullet.
// - Install the world before building scenes: components join it when they are activated.
class PhysicsWorld : public EngineService {
 public:
  struct Settings {
    // 1/240 s, from bench/bench_physics_substep.cpp and bench_physics_court.cpp. With the
    // launch raise every candidate flies a throw within a millimetre of its aim point, so aim
    // does not decide it; the rim does. At 1/60 and 1/120 s a ball moves 13 and 7 cm a substep
    // and slips between the rim's 2 cm spheres: the same throws scored 2.5 and 1.7 times as often
    // as at 1/960 s. At 1/240 s they end as at 1/960 s 96.5% of the time (1/480 s: 97%), and the
    // whole court costs about 20 µs a frame, a fifth of its budget.
    float substep = 1.0f / 240.0f;
    int maxSubstepsPerFrame = 24;
  };

  explicit PhysicsWorld(Settings settings);
  PhysicsWorld() : PhysicsWorld(Settings{}) {}
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Creates the world as the engine's service and steps it in the engine's Physics phase.
  static PhysicsWorld& Install(Engine& engine, Settings settings);
  static PhysicsWorld& Install(Engine& engine) { return Install(engine, Settings{}); }

  glm::vec3 Gravity() const;
  // Applies to every body that uses gravity, from the next substep on.
  void SetGravity(const glm::vec3& gravity);
  float Substep() const;

  // Adds `seconds` of game time and runs the whole substeps it completes (what the Physics
  // phase does each frame).
  void Advance(float seconds);
  // Substeps run since the world was made.
  int64_t SubstepCount() const;
  // Starts Bullet's side afresh, as if the world had just been made with the scene as it is now:
  // the objects join in the scene's tree order, and the time left over from the last frame is
  // dropped. Bodies keep their places and velocities. What Bullet carries from one step to the
  // next depends on every object that ever joined and left; after this the world steps exactly
  // as a new one with the same scene would, which is what lets a level be played again from its
  // start. Not from inside a contact report.
  void Restart();
  // Whether the cloth nets move (on by default). They push nothing back, so they only show:
  // a headless run that nobody watches can leave them still, and plays the same game.
  void SetNetsSimulated(bool simulated);
  // Whether substeps without a dynamic body are left to Bullet (on by default) or skipped: with
  // only static and kinematic colliders there, a substep changes nothing but Bullet's own
  // bookkeeping, so the game plays the same either way.
  void SetIdleSubstepsSkipped(bool skipped);

  // The Bullet side, for the physics components only.
  physics_detail::BulletWorld& Bullet() const { return *_bullet; }

 private:
  std::unique_ptr<physics_detail::BulletWorld> _bullet;
  Engine* _engine = nullptr;
  Subscription _phaseSubscription;
};

}  // namespace hoopcraft::platform
