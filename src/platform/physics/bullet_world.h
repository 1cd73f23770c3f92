#pragma once

// Internal to the physics module: the only header that brings in Bullet. Included by the
// module's .cpp files, never by a public header.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace hoopcraft::platform {

class Collider;
class ClothNet;
class Component;
class GameObject;
class RigidBody;

namespace physics_detail {

// Our world is left-handed and Bullet's maths does not care: components map one to one.
inline btVector3 ToBullet(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 FromBullet(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat FromBullet(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

// What a Bullet object reports as: the collider and its object.
struct Proxy {
  uint64_t order = 0;  // when the collider joined the world; orders the reports
  GameObject* object = nullptr;
  Collider* collider = nullptr;
};

struct ObjectEntry;

struct ColliderState {
  Collider* collider = nullptr;
  ObjectEntry* entry = nullptr;
  Proxy proxy;
};

struct Pose {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1};
  bool operator==(const Pose&) const = default;
};

// A collider that is its own Bullet object: static ones, and triggers on a body's object.
struct Standalone {
  ColliderState* state = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  btVector3 offset{0, 0, 0};  // the scaled centre, in the object's axes
};

// Everything the world holds for one scene object.
struct ObjectEntry {
  GameObject* object = nullptr;
  RigidBody* body = nullptr;
  std::vector<ColliderState*> colliders;
  bool dirty = true;       // to be rebuilt before the next substep
  Pose pose;               // the world pose last taken from, or written to, the transform
  uint64_t poseStamp = 0;  // the transform's world stamp when `pose` was taken
  bool roused = false;     // colliders without a body: moving, their bounds followed
  int stillSyncs = 0;      // ... and how long since they last moved
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the body's; a compound's parts last
  std::unique_ptr<btRigidBody> rigid;
  std::vector<Standalone> standalones;
};

class BulletWorld {
 public:
  BulletWorld(float substep, int maxSubstepsPerFrame);
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  glm::vec3 Gravity() const { return _gravity; }
  void SetGravity(const glm::vec3& gravity);
  float Substep() const { return _substep; }
  int64_t SubstepCount() const { return _substepCount; }
  void Advance(float seconds);
  // Builds Bullet's side again from nothing, as a new world would hold the same scene: the
  // objects join in the order `rank` gives them (lowest first), their colliders are numbered
  // again in that order, and the time left over from the last frame is dropped. Bodies keep
  // their places and velocities, and pairs in touch stay in touch.
  void Restart(const std::function<uint64_t(const GameObject&)>& rank);
  void SetNetsSimulated(bool simulated) { _netsSimulated = simulated; }
  void SetIdleSubstepsSkipped(bool skipped) { _skipIdleSubsteps = skipped; }

  void Attach(RigidBody& body);
  void Detach(RigidBody& body);
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void Attach(ClothNet& net);
  void Detach(ClothNet& net);
  // A setting of one of the entry's components changed: rebuilt before the next substep.
  void Changed(ObjectEntry& entry);

  // The entry's Bullet body when it is built and current, else nullptr.
  static btRigidBody* LiveBody(const ObjectEntry* entry);
  // What SetVelocity adds: half a substep of gravity, against gravity.
  glm::vec3 LaunchRaise() const { return -0.5f * _gravity * _substep; }

 private:
  struct PairKey {
    uint64_t first;
    uint64_t second;
    auto operator<=>(const PairKey&) const = default;
  };

  void MakeBulletWorld();
  ObjectEntry& EntryFor(GameObject& object);
  void DropIfEmpty(ObjectEntry& entry);
  void ForgetPairsOf(uint64_t order);
  void CaptureVelocities(ObjectEntry& entry);

  void SyncAll();
  // True when the entry moved (by hand) since the last look.
  bool Sync(ObjectEntry& entry);
  // A body-less entry that moves has Bullet follow its bounds; still for a while, it rests.
  void Rouse(ObjectEntry& entry, bool moved);
  void Rebuild(ObjectEntry& entry);
  void RemoveFromBullet(ObjectEntry& entry);
  void BuildBody(ObjectEntry& entry, const std::vector<ColliderState*>& solid);
  void BuildStandalone(ObjectEntry& entry, ColliderState& state);
  void MoveStandalones(ObjectEntry& entry, const btTransform& pose);

  bool AnyDynamicBody() const;
  // `frameDone`: the part of this frame's time done once the substep has run.
  void StepOnce(float frameDone);
  void ApplyPendingTorques();
  void WriteBack();
  void CollectEnters();
  void DeliverEnters();
  void Deliver(ColliderState& self, GameObject& other, bool trigger);
  ColliderState* Reportable(uint64_t order) const;

  float _substep;
  int _maxSubsteps;
  double _accumulator = 0;
  int64_t _substepCount = 0;
  glm::vec3 _gravity{0, -9.81f, 0};
  bool _stepping = false;
  bool _netsSimulated = true;
  bool _skipIdleSubsteps = false;

  std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<btBroadphaseInterface> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;

  // Entries in the order their objects joined: every walk over them is deterministic.
  std::vector<std::unique_ptr<ObjectEntry>> _entries;
  std::unordered_map<const GameObject*, ObjectEntry*> _entryOf;
  std::unordered_map<uint64_t, std::unique_ptr<ColliderState>> _colliders;
  uint64_t _nextOrder = 1;
  std::vector<ClothNet*> _nets;
  std::vector<ColliderState*> _solidScratch;  // Rebuild's sorting of an entry's colliders
  std::vector<ColliderState*> _standaloneScratch;

  std::vector<PairKey> _touching;  // sorted
  std::vector<PairKey> _touchingNow;
  std::vector<PairKey> _enters;
  std::vector<PairKey> _delivering;     // the enters being reported
  std::vector<Component*> _recipients;  // the components of the object being told
};

}  // namespace physics_detail
}  // namespace hoopcraft::platform
