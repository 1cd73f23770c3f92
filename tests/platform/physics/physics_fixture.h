/*
 * Gives physics tests an engine with a physics world, a runner to step it, and helpers that build
 * balls and boxes. Each built object carries a ContactProbe that writes its contacts to the
 * fixture's journal, which a test reads and empties with Take(). A test can add further probes
 * with a reaction to change the scene in the middle of delivery.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace hoopcraft::testing {

// Notes every contact report as "<label>.trigger(<other>)" or "<label>.collision(<other>)" and
// runs an optional reaction after noting it.
class ContactProbe : public platform::ComponentOf<ContactProbe> {
 public:
  using Reaction = std::function<void(platform::GameObject& other)>;

  // The journal is borrowed and must outlive the probe. The label is separate from the object's
  // name, so that two probes on one object can be told apart.
  ContactProbe(std::vector<std::string>* journal, std::string label, Reaction reaction = {})
      : _journal(journal), _label(std::move(label)), _reaction(std::move(reaction)) {}

  void OnTriggerEnter(platform::GameObject& other) override { Note("trigger", other); }
  void OnCollisionEnter(platform::GameObject& other) override { Note("collision", other); }

 private:
  // Noting comes first because a reaction may destroy or switch off either object; nothing is read
  // from them afterwards.
  void Note(const char* kind, platform::GameObject& other) {
    _journal->push_back(_label + "." + kind + "(" + other.Name() + ")");
    if (_reaction) _reaction(other);
  }

  std::vector<std::string>* _journal;
  std::string _label;
  Reaction _reaction;
};

class PhysicsTest : public ::testing::Test {
 protected:
  // Needs the engine already built, which the declaration order below ensures.
  PhysicsTest() : world(platform::PhysicsWorld::Install(engine)) {}

  // The name is both object name and probe label. A mass of 0.6 is fixed here, and the torque test
  // relies on it.
  platform::GameObject& Ball(const std::string& name, const glm::vec3& position,
                             float radius = 0.12f) {
    platform::GameObject& ball = engine.CreateObject(name);
    ball.GetTransform().SetPosition(position);
    ball.AddComponent<platform::RigidBody>(0.6f);
    ball.AddComponent<platform::SphereCollider>(radius);
    ball.AddComponent<ContactProbe>(&journal, name);
    return ball;
  }

  // Has no rigid body, so it stays where its transform puts it.
  platform::GameObject& Box(const std::string& name, const glm::vec3& position,
                            const glm::vec3& size, bool trigger = false) {
    platform::GameObject& box = engine.CreateObject(name);
    box.GetTransform().SetPosition(position);
    box.AddComponent<platform::BoxCollider>(size).SetTrigger(trigger);
    box.AddComponent<ContactProbe>(&journal, name);
    return box;
  }

  // The top face lies at y 0 (-0.5 plus half of 1), so a ball at rest has its radius as its
  // height.
  platform::GameObject& Ground() { return Box("ground", {0, -0.5f, 0}, {20, 1, 20}); }

  template <class T>
  static T& Get(platform::GameObject& object) {
    T* component = object.GetComponent<T>();
    // Throwing makes a missing component a test failure that names the object, instead of a null
    // dereference.
    if (component == nullptr) throw std::logic_error(object.Name() + " lacks the component");
    return *component;
  }
  static platform::RigidBody& BodyOf(platform::GameObject& object) {
    return Get<platform::RigidBody>(object);
  }

  // Empties the vector in place, so the probes' pointers to it stay valid.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;  // outlives the engine and what it reports to
  platform::Engine engine;
  platform::PhysicsWorld& world;
  platform::Runner runner{engine};
};

}  // namespace hoopcraft::testing
