/*
 * Sets up one court twice, in the game's engine and in plain Bullet, from the same constants and
 * box table, so that timings of the two can be compared. Throws drawn from a seed go into either
 * court through its Launch, which turns them into a starting velocity. Court leaves stepping to
 * the caller through its public engine and world, and its balls report hits and scores into one
 * shared tally. BareCourt steps itself and keeps no score. Balls are reused from throw to throw,
 * so Launch has to clear what the last throw left behind.
 */
#pragma once

// A court's physics for the physics benchmarks: ground, backboard, a rim made of small static
// spheres, the two score volumes under and over it, the net, and balls thrown at the hoop as the
// shooters throw them. Also the same rigid bodies in a bare Bullet world, to compare against.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cloth_net.h"
#include "platform/physics/net_solver.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "shooting/movement_helpers.h"

// clang-format off
// After the engine's headers: Bullet's soft-body header declares a global `seed`, which would
// make the engine's parameters of that name shadow it.
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
// clang-format on

namespace hoopcraft::bench {

constexpr float kBallRadius = 0.12f;
constexpr float kBallMass = 0.6f;
constexpr float kRimRadius = 0.24f;
constexpr float kRimTube = 0.02f;
constexpr int kRimSpheres = 16;
// Centre of the rim. CourtBoxes writes its positions out instead of deriving them from this, so
// moving the hoop means moving the backboard and both score volumes too.
const glm::vec3 kHoop(0, 3.05f, 7);

// The tag serves as both name and tag of the object in Court, and ShotWatch compares against it.
// The size is in full edge lengths, and a trigger reports overlaps without pushing the ball.
struct CourtBox {
  const char* tag;
  glm::vec3 center;
  glm::vec3 size;
  bool trigger;
};

inline const std::vector<CourtBox>& CourtBoxes() {
  // The ground is 1 m thick and centred at -0.5, which puts its surface at y = 0. The score
  // volumes span y 3.10 to 3.20 and 2.65 to 2.75, on either side of the rim at 3.05.
  static const std::vector<CourtBox> boxes = {
      {"Ground", {0, -0.5f, 8}, {30, 1, 30}, false},
      {"Backboard", {0, 3.35f, 7.42f}, {1.8f, 1.05f, 0.05f}, false},
      {"ScoreCheck/Top", {0, 3.15f, 7}, {0.3f, 0.1f, 0.3f}, true},
      {"ScoreCheck/Bottom", {0, 2.7f, 7}, {0.25f, 0.1f, 0.25f}, true},
  };
  return boxes;
}

// Offset from the hoop's centre, not a world position. Sixteen spheres stand 22.5 degrees apart,
// about 0.094 m between centres, which leaves gaps of roughly 0.054 m that a ball 0.24 m across
// cannot slip through.
inline glm::vec3 RimSphereCenter(int i) {
  const float angle = glm::two_pi<float>() * static_cast<float>(i) / kRimSpheres;
  return {kRimRadius * std::cos(angle), 0, kRimRadius * std::sin(angle)};
}

// One throw: where from, and where the shooter aimed.
struct Throw {
  glm::vec3 start;
  glm::vec3 target;
  float height;
};

// Throws from 6 to 8 m, aimed at the hoop with an error of up to `spread` metres.
inline std::vector<Throw> RandomThrows(int count, float spread, unsigned seed) {
  // A local generator makes the list depend on the arguments alone, so two courts can be given
  // identical throws.
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> side(-2.0f, 2.0f);
  std::uniform_real_distribution<float> back(-1.0f, 0.8f);
  std::uniform_real_distribution<float> error(-spread, spread);
  std::uniform_real_distribution<float> arc(0.5f, 1.5f);
  std::vector<Throw> throws;
  for (int i = 0; i < count; ++i) {
    const glm::vec3 start(side(random), 1.8f, back(random));
    // The error is drawn separately for x and z, so a spread of 0.1 can put the target up to about
    // 0.14 m off along the diagonal. The height stays that of the rim.
    throws.push_back({start, kHoop + glm::vec3(error(random), 0, error(random)), arc(random)});
  }
  return throws;
}

// Counts what a ball does, as the ball's own judge would.
class ShotWatch : public platform::ComponentOf<ShotWatch> {
 public:
  // Running totals shared by the watches of a Court. Nothing here clears them between throws.
  struct Tally {
    int scored = 0;
    int rimHits = 0;
    int groundHits = 0;
  };
  explicit ShotWatch(Tally* tally) : _tally(tally) {}
  // Forgets the volumes passed by the last throw; without it a reused ball could not score again.
  // The tally is kept.
  void Reset() {
    _top = false;
    _bottom = false;
  }
  void OnTriggerEnter(platform::GameObject& other) override {
    _top = _top || other.CompareTag("ScoreCheck/Top");
    // Scores only on the first entry into the bottom volume, and only after the top one. Top then
    // bottom gives one point, while bottom, top, bottom gives none, because _bottom is already
    // set. That flag must therefore be updated after this test.
    if (other.CompareTag("ScoreCheck/Bottom") && _top && !_bottom) ++_tally->scored;
    _bottom = _bottom || other.CompareTag("ScoreCheck/Bottom");
  }
  void OnCollisionEnter(platform::GameObject& other) override {
    if (other.CompareTag("Rim")) ++_tally->rimHits;
    if (other.CompareTag("Ground")) ++_tally->groundHits;
  }

 private:
  Tally* _tally;
  bool _top = false;
  bool _bottom = false;
};

// The court in the game's engine.
class Court {
 public:
  Court(float substep, int ballCount, bool net) {
    platform::PhysicsWorld::Settings settings;
    settings.substep = substep;
    world = &platform::PhysicsWorld::Install(engine, settings);
    for (const CourtBox& courtBox : CourtBoxes()) {
      platform::GameObject& box = engine.CreateObject(courtBox.tag);
      box.SetTag(courtBox.tag);
      box.GetTransform().SetPosition(courtBox.center);
      auto& collider = box.AddComponent<platform::BoxCollider>(courtBox.size);
      collider.SetTrigger(courtBox.trigger);
      collider.SetBounciness(0.6f);
    }
    rim = &engine.CreateObject("Rim");
    rim->SetTag("Rim");
    rim->GetTransform().SetPosition(kHoop);
    for (int i = 0; i < kRimSpheres; ++i) {
      auto& sphere = rim->AddComponent<platform::SphereCollider>(kRimTube);
      sphere.SetCenter(RimSphereCenter(i));
      sphere.SetBounciness(0.6f);
    }
    // As a child of the rim, the net takes its place from the hoop. It is created even when not
    // wanted and then switched off, so clothNet is never null once the constructor is done.
    platform::GameObject& netObject = engine.CreateObject("Net", rim);
    netHolder = &netObject;
    clothNet = &netObject.AddComponent<platform::ClothNet>();
    netObject.SetActive(net);
    for (int i = 0; i < ballCount; ++i) {
      platform::GameObject& ball = engine.CreateObject("Ball" + std::to_string(i));
      // Balls wait in a row 1 m apart, resting on the ground and behind the area throws start
      // from. The ground ends at x = 15, so indexes up to 14 lie wholly over it.
      ball.GetTransform().SetPosition({static_cast<float>(i), kBallRadius, -3});
      ball.AddComponent<platform::RigidBody>(kBallMass);
      ball.AddComponent<platform::SphereCollider>(kBallRadius).SetBounciness(0.8f);
      watches.push_back(&ball.AddComponent<ShotWatch>(&tally));
      bodies.push_back(ball.GetComponent<platform::RigidBody>());
      balls.push_back(&ball);
    }
    engine.AwakenNewObjects();
    std::vector<platform::SphereCollider*> spheres;
    for (platform::GameObject* ball : balls) {
      if (auto* sphere = ball->GetComponent<platform::SphereCollider>()) spheres.push_back(sphere);
    }
    clothNet->SetSphereColliders(spheres);
  }

  // Launches ball `index` as a shooter does: placed, kinematic, then released with the launch.
  void Launch(size_t index, const Throw& shot, bool reclaim = true) {
    // The index is not checked and must be below the ball count given to the constructor.
    platform::GameObject& ball = *balls[index];
    platform::RigidBody& body = *bodies[index];
    watches[index]->Reset();
    body.SetKinematic(true);
    ball.GetTransform().SetPosition(shot.start);
    body.SetKinematic(false);
    body.SetVelocity(Helpers::MovementHelpers::CalculateLaunchData(shot.start, shot.target,
                                                                   shot.height, reclaim, *world)
                         .initialVelocity);
  }

  platform::Engine engine;
  platform::PhysicsWorld* world = nullptr;
  platform::GameObject* rim = nullptr;
  platform::GameObject* netHolder = nullptr;
  platform::ClothNet* clothNet = nullptr;
  std::vector<platform::GameObject*> balls;
  std::vector<platform::RigidBody*> bodies;
  std::vector<ShotWatch*> watches;
  // The watches hold this member's address, so the Court must stay where it was built.
  ShotWatch::Tally tally;
};

// The same rigid bodies and colliders straight in Bullet, stepped by hand; with `softNet`, in a
// soft-body world with the net as a Bullet soft body of the same nodes and strings, colliding
// with the balls only.
class BareCourt {
 public:
  BareCourt(float substep, int ballCount, bool softNet = false) : _substep(substep) {
    if (softNet) {
      // The soft-body configuration derives from the default one, which lets one pointer type hold
      // either. It adds the collision algorithms that soft bodies need.
      _configuration = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>();
    } else {
      _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    }
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    if (softNet) {
      _softWorld = new btSoftRigidDynamicsWorld(_dispatcher.get(), &_broadphase, &_solver,
                                                _configuration.get());
      // _world owns the soft world; _softWorld is the same object under its full type and stays
      // null without a soft net.
      _world.reset(_softWorld);
    } else {
      _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), &_broadphase, &_solver,
                                                         _configuration.get());
    }
    _world->setGravity(btVector3(0, -9.81f, 0));
    // Bullet corrects overlaps deeper than this threshold by split impulse, apart from the real
    // velocity. At 0 that covers every overlap, so pushing a ball out of a surface adds no speed
    // to its bounce.
    _world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    for (const CourtBox& courtBox : CourtBoxes()) {
      // Bullet's box shape takes half extents: the 30 x 1 x 30 ground becomes 15 x 0.5 x 15.
      const glm::vec3 half = courtBox.size * 0.5f;
      auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
      AddStatic(std::move(shape), courtBox.center, courtBox.trigger);
    }
    for (int i = 0; i < kRimSpheres; ++i) {
      AddStatic(std::make_unique<btSphereShape>(kRimTube), kHoop + RimSphereCenter(i), false);
    }
    for (int i = 0; i < ballCount; ++i) AddBall({static_cast<float>(i), kBallRadius, -3});
    if (softNet) AddSoftNet();
  }
  // Takes everything out of the world first, because members are destroyed in reverse order: the
  // net, bodies and shapes go before the world, whose own destructor still visits whatever is
  // registered in it.
  ~BareCourt() {
    if (_net) _softWorld->removeSoftBody(_net.get());
    for (auto& object : _objects) _world->removeCollisionObject(object.get());
  }

  // How far the soft net's lowest node is from where it hung at the start.
  float NetDrift() const {
    // Works only with the soft net, as _net is null otherwise.
    const btSoftBody::Node& node = _net->m_nodes[_net->m_nodes.size() - 1];
    return (node.m_x - _netBottomAtStart).length();
  }

  void Launch(size_t index, const Throw& shot) {
    btRigidBody& ball = *_balls[index];
    ball.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                       btVector3(shot.start.x, shot.start.y, shot.start.z)));
    const glm::vec3 v = Helpers::MovementHelpers::CalculateLaunchData(shot.start, shot.target,
                                                                      shot.height, true, -9.81f)
                            .initialVelocity;
    // Bullet updates velocity before position, so each step falls 0.5 * g * substep² too far. Half
    // a step of gravity added at launch cancels this, and the ball meets the ideal parabola at the
    // end of each step. With a substep of 0.01 s that is about 0.049 m/s.
    ball.setLinearVelocity(btVector3(v.x, v.y + 0.5f * 9.81f * _substep, v.z));
    // Spin from the previous throw would otherwise carry over.
    ball.setAngularVelocity(btVector3(0, 0, 0));
    // A ball that came to rest may have been put to sleep, and Bullet does not move sleeping
    // bodies.
    ball.activate(true);
  }

  // With zero as the maximum of substeps, Bullet advances once by exactly the given time instead
  // of saving up fixed steps, so one call is one substep.
  void Step() { _world->stepSimulation(_substep, 0, _substep); }

 private:
  void AddStatic(std::unique_ptr<btCollisionShape> shape, const glm::vec3& at, bool trigger) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    object->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setRestitution(0.6f);
    object->setFriction(0.6f);
    // Group 2, colliding with group 1 only. Balls are group 1 with mask 7 (1 + 2 + 4) and the net
    // is group 4 with mask 1, so balls meet everything while the net and the static parts ignore
    // each other.
    _world->addCollisionObject(object.get(), 2, 1);
    // Bullet keeps raw pointers to shapes and objects, so these lists own them for the life of the
    // court.
    _shapes.push_back(std::move(shape));
    _objects.push_back(std::move(object));
  }

  void AddSoftNet() {
    platform::NetSolver layout;
    // Borrows only the layout from the engine's solver. It is built at the hoop, so node positions
    // are already in world space.
    layout.Build({}, glm::translate(glm::mat4(1), kHoop));
    std::vector<btVector3> nodes;
    for (const glm::vec3& p : layout.Positions()) nodes.emplace_back(p.x, p.y, p.z);
    std::vector<btScalar> masses(nodes.size(), btScalar(0.1) / static_cast<btScalar>(nodes.size()));
    btSoftBodyWorldInfo& info = _softWorld->getWorldInfo();
    // Soft bodies read gravity from this record, not from the world's setGravity, so it has to be
    // set again here.
    info.m_gravity = btVector3(0, -9.81f, 0);
    info.m_sparsesdf.Initialize();
    _net = std::make_unique<btSoftBody>(&info, static_cast<int>(nodes.size()), nodes.data(),
                                        masses.data());
    const std::vector<uint32_t>& lines = layout.LineIndices();
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
      _net->appendLink(static_cast<int>(lines[i]), static_cast<int>(lines[i + 1]));
    }
    // Ties neighbours within each row below the top one, whose nodes are pinned further down. The
    // last column asks for the node at Columns(), so Node has to accept that value.
    for (int ring = 1; ring < layout.Rows(); ++ring) {
      for (int column = 0; column < layout.Columns(); ++column) {
        _net->appendLink(static_cast<int>(layout.Node(ring, column)),
                         static_cast<int>(layout.Node(ring, column + 1)));
      }
    }
    // Zero mass fixes a node in place, which hangs the net from its top row. The column number is
    // used directly as node index, so the layout must list the top row first.
    for (int column = 0; column < layout.Columns(); ++column) _net->setMass(column, 0);
    _net->m_cfg.piterations = 3;
    _net->m_cfg.kDP = 0.05f;
    _net->getCollisionShape()->setMargin(0.01f);
    _softWorld->addSoftBody(_net.get(), 4, 1);
    _netBottomAtStart = _net->m_nodes[_net->m_nodes.size() - 1].m_x;
  }

  void AddBall(const glm::vec3& at) {
    auto shape = std::make_unique<btSphereShape>(kBallRadius);
    btVector3 inertia;
    // For a solid sphere this gives 0.4 * 0.6 * 0.12² = 0.003456 on each axis. Left at zero, the
    // ball would not be turned by contacts.
    shape->calculateLocalInertia(kBallMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kBallMass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform =
        btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
    // Bullet multiplies the values of the two bodies: against the court's 0.6, restitution comes
    // to 0.48 and friction to 0.36.
    info.m_restitution = 0.8f;
    info.m_friction = 0.6f;
    auto body = std::make_unique<btRigidBody>(info);
    // Must precede addRigidBody, which otherwise gives the body the world's gravity. The ball's
    // own gravity is set after it is added.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _world->addRigidBody(body.get(), 1, 7);
    body->setGravity(btVector3(0, -9.81f, 0));
    _balls.push_back(body.get());
    _shapes.push_back(std::move(shape));
    _objects.push_back(std::move(body));
  }

  float _substep;
  std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
  btDbvtBroadphase _broadphase;
  btSequentialImpulseConstraintSolver _solver;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;
  btSoftRigidDynamicsWorld* _softWorld = nullptr;
  std::vector<std::unique_ptr<btCollisionShape>> _shapes;
  std::vector<std::unique_ptr<btCollisionObject>> _objects;
  // Borrowed pointers in launch order; _objects owns the bodies.
  std::vector<btRigidBody*> _balls;
  std::unique_ptr<btSoftBody> _net;
  btVector3 _netBottomAtStart{0, 0, 0};
};

}  // namespace hoopcraft::bench
