#include "platform/physics/bullet_world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/physics/box_collider.h"
#include "platform/physics/cloth_net.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform::physics_detail {
namespace {

// Bullet's broadphase groups: dynamic bodies meet everything; static colliders and kinematic
// bodies meet only dynamic bodies.
constexpr int kDynamicGroup = 1;
constexpr int kStaticGroup = 2;
constexpr int kDynamicMask = kDynamicGroup | kStaticGroup;
constexpr int kStaticMask = kDynamicGroup;

// A pair starts touching when Bullet pushed its bodies apart (that happens for contacts a little
// apart too) or when its shapes are closer than this; it stays touching while Bullet keeps any
// contact for it, so that a body resting on another does not flicker.
constexpr float kTouchDistance = 0.001f;

// A collider moved by hand (a turning hoop, a jumping defender) has Bullet follow its bounds
// until it has been still for this many frames.
constexpr int kRestingSyncs = 30;

// Box margins eat into the corners of small boxes; Bullet's default is 4 cm.
constexpr float kBoxMargin = 0.01f;

btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

Pose ReadPose(const GameObject& object) {
  const Transform& transform = object.GetTransform();
  return {transform.Position(), transform.Rotation(), transform.LossyScale()};
}

btTransform PoseToBullet(const Pose& pose) {
  return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}

float LargestAxis(const glm::vec3& scale) {
  return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const glm::vec3& scale) {
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    const float radius = std::max(sphere->Radius() * LargestAxis(scale), 1e-4f);
    return std::make_unique<btSphereShape>(radius);
  }
  const auto& box = dynamic_cast<const BoxCollider&>(collider);
  const glm::vec3 half = glm::max(glm::abs(box.Size() * scale) * 0.5f, glm::vec3(1e-4f));
  auto shape = std::make_unique<btBoxShape>(ToBullet(half));
  shape->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
  return shape;
}

void ApplySurface(btCollisionObject& object, const Collider& collider) {
  object.setFriction(collider.Friction());
  object.setRestitution(collider.Bounciness());
}

}  // namespace

BulletWorld::BulletWorld(float substep, int maxSubstepsPerFrame)
    : _substep(substep), _maxSubsteps(std::max(1, maxSubstepsPerFrame)) {
  if (!(substep > 0)) throw std::invalid_argument("physics: the substep must be positive");
  // Surfaces combine by averaging, so that a bouncy ball still bounces off a dead floor. These
  // are Bullet's process-wide hooks; every world sets the same pure functions.
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  gCalculateCombinedFrictionCallback = &AverageFriction;
  MakeBulletWorld();
}

void BulletWorld::MakeBulletWorld() {
  _world.reset();
  _solver.reset();
  _broadphase.reset();
  _dispatcher.reset();
  _configuration.reset();
  // Bullet's default pools hold 4,096 contacts and as many pair algorithms, 3.6 MB up front; a
  // court has a few dozen at most, and a full pool only falls back to the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  _configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
  _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
  _broadphase = std::make_unique<btDbvtBroadphase>();
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                     _solver.get(), _configuration.get());
  _world->setGravity(ToBullet(_gravity));
  // Bullet turns shallow penetrations (under 4 cm) into velocity, which makes a dead ball
  // landing at speed hop up by a metre a second; corrected by position only, it just lands.
  _world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  // Pairs and contacts are worked through in the order of their objects' Bullet ids (the order
  // they joined the world) rather than the order the broadphase's tree finds them in, which
  // depends on where the heap put its nodes: the same scene steps the same in every process.
  _world->getDispatchInfo().m_deterministicOverlappingPairs = true;
  // Only what moves has its bounds worked out again each substep (see BuildStandalone).
  _world->setForceUpdateAllAabbs(false);
}

void BulletWorld::Restart(const std::function<uint64_t(const GameObject&)>& rank) {
  if (_stepping) throw std::logic_error("physics: the world was restarted from inside a report");
  for (auto& entry : _entries) {
    CaptureVelocities(*entry);
    RemoveFromBullet(*entry);
    entry->dirty = true;
  }
  MakeBulletWorld();
  std::stable_sort(_entries.begin(), _entries.end(), [&rank](const auto& a, const auto& b) {
    return rank(*a->object) < rank(*b->object);
  });
  // The colliders are numbered again in the new order, and pairs in touch keep touching.
  std::unordered_map<uint64_t, uint64_t> renumbered;
  std::unordered_map<uint64_t, std::unique_ptr<ColliderState>> colliders;
  uint64_t next = 1;
  for (auto& entry : _entries) {
    for (ColliderState* state : entry->colliders) {
      const uint64_t order = next++;
      renumbered[state->proxy.order] = order;
      colliders[order] = std::move(_colliders.at(state->proxy.order));
      state->proxy.order = order;
    }
  }
  _colliders = std::move(colliders);
  _nextOrder = next;
  for (PairKey& key : _touching) {
    const uint64_t first = renumbered.at(key.first);
    const uint64_t second = renumbered.at(key.second);
    key = {std::min(first, second), std::max(first, second)};
  }
  std::sort(_touching.begin(), _touching.end());
  _accumulator = 0;
}

BulletWorld::~BulletWorld() {
  for (auto& entry : _entries) {
    RemoveFromBullet(*entry);
    if (entry->body) entry->body->_entry.Set(nullptr);
  }
  for (auto& [order, state] : _colliders) state->collider->_state.Set(nullptr);
  for (ClothNet* net : _nets) net->_world.Set(nullptr);
}

// ---- Settings ---------------------------------------------------------------------------

void BulletWorld::SetGravity(const glm::vec3& gravity) {
  _gravity = gravity;
  _world->setGravity(ToBullet(gravity));
  for (auto& entry : _entries) {
    if (entry->rigid && entry->body->_useGravity && !entry->body->_kinematic) {
      entry->rigid->setGravity(ToBullet(gravity));
      entry->rigid->activate(true);
    }
  }
}

// ---- Membership -------------------------------------------------------------------------

ObjectEntry& BulletWorld::EntryFor(GameObject& object) {
  if (auto found = _entryOf.find(&object); found != _entryOf.end()) return *found->second;
  auto entry = std::make_unique<ObjectEntry>();
  entry->object = &object;
  ObjectEntry& ref = *entry;
  _entries.push_back(std::move(entry));
  _entryOf[&object] = &ref;
  return ref;
}

void BulletWorld::DropIfEmpty(ObjectEntry& entry) {
  if (entry.body != nullptr || !entry.colliders.empty()) {
    Changed(entry);
    return;
  }
  RemoveFromBullet(entry);
  _entryOf.erase(entry.object);
  std::erase_if(_entries, [&entry](const auto& each) { return each.get() == &entry; });
}

void BulletWorld::Attach(RigidBody& body) {
  ObjectEntry& entry = EntryFor(body.Owner());
  if (entry.body != nullptr && entry.body != &body) {
    throw std::logic_error("physics: '" + body.Owner().Path() + "' has two rigid bodies");
  }
  Changed(entry);
  entry.body = &body;
  body._entry.Set(&entry);
}

void BulletWorld::Detach(RigidBody& body) {
  ObjectEntry* entry = body._entry.Get();
  if (entry == nullptr) return;
  body._entry.Set(nullptr);
  body._velocity = body._angularVelocity = body._pendingTorque = glm::vec3(0);
  RemoveFromBullet(*entry);
  entry->body = nullptr;
  DropIfEmpty(*entry);
}

void BulletWorld::Attach(Collider& collider) {
  ObjectEntry& entry = EntryFor(collider.Owner());
  auto state = std::make_unique<ColliderState>();
  state->collider = &collider;
  state->entry = &entry;
  state->proxy = {_nextOrder++, &collider.Owner(), &collider};
  Changed(entry);
  entry.colliders.push_back(state.get());
  collider._state.Set(state.get());
  _colliders[state->proxy.order] = std::move(state);
}

void BulletWorld::Detach(Collider& collider) {
  ColliderState* state = collider._state.Get();
  if (state == nullptr) return;
  collider._state.Set(nullptr);
  ObjectEntry& entry = *state->entry;
  CaptureVelocities(entry);
  RemoveFromBullet(entry);
  std::erase(entry.colliders, state);
  const uint64_t order = state->proxy.order;
  ForgetPairsOf(order);
  _colliders.erase(order);
  DropIfEmpty(entry);
}

void BulletWorld::Attach(ClothNet& net) {
  if (std::find(_nets.begin(), _nets.end(), &net) == _nets.end()) _nets.push_back(&net);
  net._world.Set(this);
}

void BulletWorld::Detach(ClothNet& net) {
  std::erase(_nets, &net);
  net._world.Set(nullptr);
}

void BulletWorld::ForgetPairsOf(uint64_t order) {
  // Out of the world is out of touch: coming back in contact is a new entry.
  std::erase_if(_touching,
                [order](const PairKey& key) { return key.first == order || key.second == order; });
}

void BulletWorld::CaptureVelocities(ObjectEntry& entry) {
  btRigidBody* rigid = LiveBody(&entry);
  if (rigid == nullptr || rigid->isStaticOrKinematicObject()) return;
  entry.body->_velocity = FromBullet(rigid->getLinearVelocity());
  entry.body->_angularVelocity = FromBullet(rigid->getAngularVelocity());
}

void BulletWorld::Changed(ObjectEntry& entry) {
  CaptureVelocities(entry);
  entry.dirty = true;
}

btRigidBody* BulletWorld::LiveBody(const ObjectEntry* entry) {
  if (entry == nullptr || entry->dirty) return nullptr;
  return entry->rigid.get();
}

// ---- Taking in the scene ----------------------------------------------------------------

void BulletWorld::SyncAll() {
  // Rebuilding may not add or drop entries, so the walk is safe.
  for (auto& entry : _entries) Rouse(*entry, Sync(*entry));
  if (_netsSimulated) {
    for (ClothNet* net : _nets) net->FollowRim();
  }
}

bool BulletWorld::Sync(ObjectEntry& entry) {
  if (entry.dirty) {
    Rebuild(entry);
    return false;
  }
  const uint64_t stamp = entry.object->GetTransform().WorldStamp();
  if (stamp == entry.poseStamp) return false;
  entry.poseStamp = stamp;
  const Pose now = ReadPose(*entry.object);
  if (now == entry.pose) return false;
  if (now.scale != entry.pose.scale) {
    Changed(entry);
    Rebuild(entry);
    return false;
  }
  entry.pose = now;
  const btTransform pose = PoseToBullet(now);
  if (entry.rigid) {
    // Placed by hand: a teleport, for kinematic and dynamic bodies alike.
    entry.rigid->setWorldTransform(pose);
    entry.rigid->setInterpolationWorldTransform(pose);
    entry.rigid->activate(true);
  }
  MoveStandalones(entry, pose);
  return true;
}

void BulletWorld::MoveStandalones(ObjectEntry& entry, const btTransform& pose) {
  for (Standalone& standalone : entry.standalones) {
    const btTransform offset(btQuaternion::getIdentity(), standalone.offset);
    standalone.object->setWorldTransform(pose * offset);
  }
}

void BulletWorld::Rouse(ObjectEntry& entry, bool moved) {
  if (entry.body != nullptr) return;
  if (moved) {
    entry.stillSyncs = 0;
    if (entry.roused) return;
    entry.roused = true;
    for (Standalone& standalone : entry.standalones) {
      standalone.object->setActivationState(ACTIVE_TAG);
    }
    return;
  }
  if (!entry.roused || ++entry.stillSyncs < kRestingSyncs) return;
  entry.roused = false;
  for (Standalone& standalone : entry.standalones) {
    standalone.object->setActivationState(ISLAND_SLEEPING);
  }
}

void BulletWorld::RemoveFromBullet(ObjectEntry& entry) {
  if (entry.rigid) {
    _world->removeRigidBody(entry.rigid.get());
    entry.rigid.reset();
    entry.shapes.clear();
  }
  for (Standalone& standalone : entry.standalones) {
    _world->removeCollisionObject(standalone.object.get());
  }
  entry.standalones.clear();
}

void BulletWorld::Rebuild(ObjectEntry& entry) {
  RemoveFromBullet(entry);
  entry.poseStamp = entry.object->GetTransform().WorldStamp();
  entry.pose = ReadPose(*entry.object);
  // Kept lists: a ball switched between kinematic and dynamic is rebuilt at every throw.
  std::vector<ColliderState*>& solid = _solidScratch;
  std::vector<ColliderState*>& standalone = _standaloneScratch;
  solid.clear();
  standalone.clear();
  for (ColliderState* state : entry.colliders) {
    if (!state->collider->Enabled()) continue;
    const bool partOfBody = entry.body != nullptr && !state->collider->IsTrigger();
    (partOfBody ? solid : standalone).push_back(state);
  }
  if (entry.body) BuildBody(entry, solid);
  for (ColliderState* state : standalone) BuildStandalone(entry, *state);
  entry.dirty = false;
}

void BulletWorld::BuildBody(ObjectEntry& entry, const std::vector<ColliderState*>& solid) {
  RigidBody& body = *entry.body;
  const glm::vec3 scale = entry.pose.scale;
  if (solid.size() == 1 && solid[0]->collider->Center() == glm::vec3(0)) {
    entry.shapes.push_back(MakeShape(*solid[0]->collider, scale));
  } else if (solid.empty()) {
    entry.shapes.push_back(std::make_unique<btEmptyShape>());
  } else {
    auto compound = std::make_unique<btCompoundShape>();
    btCompoundShape& parts = *compound;
    entry.shapes.push_back(std::move(compound));
    for (const ColliderState* state : solid) {
      entry.shapes.push_back(MakeShape(*state->collider, scale));
      const btVector3 offset = ToBullet(state->collider->Center() * scale);
      parts.addChildShape(btTransform(btQuaternion::getIdentity(), offset),
                          entry.shapes.back().get());
    }
  }
  btCollisionShape* shape = entry.shapes.front().get();
  const float mass = body._kinematic ? 0.0f : body._mass;
  btVector3 inertia(0, 0, 0);
  if (!body._kinematic) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = PoseToBullet(entry.pose);
  info.m_linearDamping = std::clamp(body._drag, 0.0f, 1.0f);
  info.m_angularDamping = std::clamp(body._angularDrag, 0.0f, 1.0f);
  entry.rigid = std::make_unique<btRigidBody>(info);
  btRigidBody& rigid = *entry.rigid;
  if (!solid.empty()) {
    ApplySurface(rigid, *solid[0]->collider);
    rigid.setUserPointer(&solid[0]->proxy);
  }
  rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (body._kinematic) {
    rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.setActivationState(DISABLE_DEACTIVATION);
    _world->addRigidBody(&rigid, kStaticGroup, kStaticMask);
    return;
  }
  _world->addRigidBody(&rigid, kDynamicGroup, kDynamicMask);
  rigid.setGravity(body._useGravity ? ToBullet(_gravity) : btVector3(0, 0, 0));
  rigid.setLinearVelocity(ToBullet(body._velocity));
  rigid.setAngularVelocity(ToBullet(body._angularVelocity));
}

void BulletWorld::BuildStandalone(ObjectEntry& entry, ColliderState& state) {
  Standalone standalone;
  standalone.state = &state;
  standalone.shape = MakeShape(*state.collider, entry.pose.scale);
  standalone.offset = ToBullet(state.collider->Center() * entry.pose.scale);
  standalone.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *standalone.object;
  object.setCollisionShape(standalone.shape.get());
  ApplySurface(object, *state.collider);
  object.setUserPointer(&state.proxy);
  const bool onBody = entry.body != nullptr;
  int flags = onBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (state.collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  const btTransform offset(btQuaternion::getIdentity(), standalone.offset);
  object.setWorldTransform(PoseToBullet(entry.pose) * offset);
  const bool followsDynamic = onBody && !entry.body->_kinematic;
  _world->addCollisionObject(&object, followsDynamic ? kDynamicGroup : kStaticGroup,
                             followsDynamic ? kDynamicMask : kStaticMask);
  // Colliders without a body rest, as Bullet's own static bodies do: their bounds are not worked
  // out again at every substep, only while they move (Rouse).
  if (!onBody) object.setActivationState(ISLAND_SLEEPING);
  entry.roused = false;
  entry.standalones.push_back(std::move(standalone));
}

// ---- Stepping ---------------------------------------------------------------------------

void BulletWorld::Advance(float seconds) {
  if (_stepping) throw std::logic_error("physics: the world was stepped from inside a report");
  if (!(seconds > 0)) return;
  const double limit = static_cast<double>(_maxSubsteps) * _substep;
  _accumulator = std::min(_accumulator + seconds, limit);
  // A frame that is a whole number of substeps long runs exactly that many, float rounding
  // notwithstanding.
  const double slack = 1e-6 * _substep;
  const int steps = static_cast<int>((_accumulator + slack) / _substep);
  if (steps == 0) return;
  _stepping = true;
  SyncAll();
  for (int i = 0; i < steps; ++i) {
    _accumulator -= _substep;
    StepOnce(static_cast<float>(i + 1) / static_cast<float>(steps));
  }
  _accumulator = std::max(_accumulator, 0.0);
  _stepping = false;
}

bool BulletWorld::AnyDynamicBody() const {
  const btAlignedObjectArray<btRigidBody*>& bodies = _world->getNonStaticRigidBodies();
  for (int i = 0; i < bodies.size(); ++i) {
    if (!bodies[i]->isKinematicObject()) return true;
  }
  return false;
}

void BulletWorld::StepOnce(float frameDone) {
  // Without a body that gravity and contacts move, a substep changes nothing that shows: no
  // pair of the static and kinematic colliders that are left is ever put in touch.
  if (_skipIdleSubsteps && !AnyDynamicBody()) {
    ++_substepCount;
    return;
  }
  ApplyPendingTorques();
  _world->stepSimulation(_substep, 0, _substep);
  ++_substepCount;
  WriteBack();
  if (_netsSimulated) {
    for (ClothNet* net : _nets) net->Simulate(_substep, _gravity, frameDone);
  }
  CollectEnters();
  if (_enters.empty()) return;
  DeliverEnters();
  // Reports may have moved, switched or resized anything: take it in before the next substep.
  SyncAll();
}

void BulletWorld::ApplyPendingTorques() {
  for (auto& entry : _entries) {
    RigidBody* body = entry->body;
    if (body == nullptr || body->_pendingTorque == glm::vec3(0)) continue;
    if (entry->rigid && !body->_kinematic) {
      entry->rigid->applyTorque(ToBullet(body->_pendingTorque));
      entry->rigid->activate(true);
    }
    body->_pendingTorque = glm::vec3(0);
  }
}

void BulletWorld::WriteBack() {
  for (auto& entry : _entries) {
    btRigidBody* rigid = entry->rigid.get();
    if (rigid == nullptr || rigid->isStaticOrKinematicObject() || !rigid->isActive()) continue;
    const btTransform& pose = rigid->getWorldTransform();
    Transform& transform = entry->object->GetTransform();
    transform.SetPosition(FromBullet(pose.getOrigin()));
    transform.SetRotation(FromBullet(pose.getRotation()));
    // Kept as read back, so that rounding in a parent's frame is not taken for a teleport.
    entry->pose.position = transform.Position();
    entry->pose.rotation = transform.Rotation();
    entry->poseStamp = transform.WorldStamp();
    MoveStandalones(*entry, pose);
  }
}

void BulletWorld::CollectEnters() {
  _touchingNow.clear();
  const int manifolds = _dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
    const int contacts = manifold->getNumContacts();
    if (contacts == 0) continue;
    const auto* a = static_cast<const Proxy*>(manifold->getBody0()->getUserPointer());
    const auto* b = static_cast<const Proxy*>(manifold->getBody1()->getUserPointer());
    if (a == nullptr || b == nullptr || a->object == b->object) continue;
    const PairKey key{std::min(a->order, b->order), std::max(a->order, b->order)};
    bool touches = std::binary_search(_touching.begin(), _touching.end(), key);
    for (int c = 0; c < contacts && !touches; ++c) {
      const btManifoldPoint& point = manifold->getContactPoint(c);
      touches = point.getDistance() <= kTouchDistance || point.getAppliedImpulse() > 0;
    }
    if (touches) _touchingNow.push_back(key);
  }
  std::sort(_touchingNow.begin(), _touchingNow.end());
  _touchingNow.erase(std::unique(_touchingNow.begin(), _touchingNow.end()), _touchingNow.end());
  _enters.clear();
  std::set_difference(_touchingNow.begin(), _touchingNow.end(), _touching.begin(), _touching.end(),
                      std::back_inserter(_enters));
  _touching.swap(_touchingNow);
}

ColliderState* BulletWorld::Reportable(uint64_t order) const {
  const auto found = _colliders.find(order);
  if (found == _colliders.end()) return nullptr;
  ColliderState* state = found->second.get();
  const Collider& collider = *state->collider;
  if (!collider.Enabled() || state->proxy.object->IsDestroyed()) return nullptr;
  return state;
}

void BulletWorld::DeliverEnters() {
  // Taken first: a report may switch colliders off, which edits the touching list. Swapped, not
  // moved, so that both lists keep their storage and a substep's reports allocate nothing.
  _delivering.swap(_enters);
  _enters.clear();
  for (const PairKey& key : _delivering) {
    ColliderState* first = Reportable(key.first);
    ColliderState* second = Reportable(key.second);
    if (first == nullptr || second == nullptr) continue;
    const bool trigger = first->collider->IsTrigger() || second->collider->IsTrigger();
    GameObject& firstObject = *first->proxy.object;
    GameObject& secondObject = *second->proxy.object;
    Deliver(*first, secondObject, trigger);
    // The first side's reports may have taken the second out of the world.
    if ((second = Reportable(key.second)) == nullptr) continue;
    if (firstObject.IsDestroyed()) continue;
    Deliver(*second, firstObject, trigger);
  }
}

void BulletWorld::Deliver(ColliderState& self, GameObject& other, bool trigger) {
  Collider& collider = *self.collider;
  GameObject& object = *self.proxy.object;
  // Taken first: a report may add components, which moves the object's list. Reports cannot
  // step the world, so this is never re-entered and one list serves every report.
  _recipients.clear();
  for (const auto& component : object.Components()) _recipients.push_back(component.get());
  for (Component* component : _recipients) {
    if (!component->IsActive() || component->IsDestroyed() || other.IsDestroyed()) continue;
    if (trigger) {
      component->OnTriggerEnter(other);
    } else {
      component->OnCollisionEnter(other);
    }
  }
  if (!collider.IsActive() || other.IsDestroyed()) return;
  if (trigger) {
    collider._triggerEntered.Raise(other);
  } else {
    collider._collisionEntered.Raise(other);
  }
}

}  // namespace hoopcraft::platform::physics_detail
