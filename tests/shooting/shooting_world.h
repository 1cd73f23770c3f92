/*
 * Builds a swipe-driven shooter with its engine, shared assets and ball template, ready for tests
 * to run frame by frame. The constructor creates the assets first, then wires the shooter and the
 * template to them and starts observing the shot channels. Tests add areas as needed, call
 * Start(), and then send swipes or results through the same channels the game objects use. What
 * happens comes back through `journal` and `thrown`, which the helpers that count and wait for
 * balls rely on.
 */
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/constants/game_state.h"
#include "feedback/add_to_sphere_collider_list.h"
#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"
#include "scenes/asset_wiring.h"
#include "scenes/shooting_wiring.h"
#include "shooting/ball.h"
#include "shooting/shooter.h"

namespace hoopcraft::testing {

// A shooter with the shared assets of the catalogue and a switched-off ball template (rigid
// body, sphere, Ball, collider-list connector), optionally in a physics world. Every raise of
// the throw's channels is noted in `journal` as "<frame> <channel>".
class ShootingWorld {
 public:
  using ObjectChannel = platform::EventChannel<platform::GameObject*>;

  explicit ShootingWorld(bool physics = false, uint64_t seed = 1) : engine(seed) {
    engine.Log().SetStderrEnabled(false);
    // Without physics `world` stays null, so a test that uses it has to ask for physics here.
    if (physics) world = &platform::PhysicsWorld::Install(engine);
    // The assets must exist before anything below looks them up by name.
    Catalogue::Create(engine);
    const AssetWiring wire(engine.Assets());
    platform::GameObject& shooterObject = engine.CreateObject("Shooter");
    shooter = &shooterObject.AddComponent<Shooter>();
    ShootingWiring::Wire(*shooter, wire);
    ballTemplate = &MakeBall("Ball");
    Var<platform::ObjectRef>("shootingObject").SetValue(ballTemplate->Ref());
    for (const char* name :
         {"onBallCreated", "onShoot", "onScoredTheShot", "onLateScoredTheShot", "onMissedTheShot",
          "onBallHitToTheGround", "onBallHitToTheRim", "onBallHitToTheBackboard",
          "onBallHitToTheCoin", "onBallHitToTheBomb", "onBallHitToTheXBlocker"}) {
      // The callback keeps `this`, so the world must stay at one address; `name` points to a
      // string literal and stays valid after the loop.
      _notes.push_back(Channel(name).Observe([this, name](platform::GameObject* ball) {
        journal.push_back(std::to_string(engine.Time().FrameCount()) + " " + name);
        // Made into a string because comparing two char pointers would compare addresses, not
        // text.
        if (std::string(name) == "onShoot") thrown.push_back(ball);
      }));
    }
  }

  platform::GameObject& MakeBall(const std::string& name) {
    platform::GameObject& ball = engine.CreateObject(name);
    // Switched off before its components are added, so the template itself does not come into play
    // when the objects are awakened.
    ball.SetActive(false);
    ball.AddComponent<platform::RigidBody>(0.6f);
    ball.AddComponent<platform::SphereCollider>(0.12f).SetBounciness(0.75f);
    ShootingWiring::Wire(ball.AddComponent<Ball>(), AssetWiring(engine.Assets()));
    ball.AddComponent<AssetConnectors::AddToSphereColliderList>().list =
        &engine.Assets().Get<platform::ValueList<platform::SphereCollider*>>("ballColliderList");
    return ball;
  }

  platform::BoxCollider& AddArea(const glm::vec3& center, const glm::vec3& size) {
    platform::GameObject& area = engine.CreateObject("Area");
    area.GetTransform().SetPosition(center);
    auto& box = area.AddComponent<platform::BoxCollider>(size);
    // A disabled collider takes no part in collisions, so balls pass through the area while the
    // shooter still has its box to work with.
    box.SetEnabled(false);
    shooter->shootingAreas.push_back(&box);
    return box;
  }

  template <class T>
  platform::Variable<T>& Var(std::string_view name) {
    return engine.Assets().Get<platform::Variable<T>>(name);
  }
  ObjectChannel& Channel(std::string_view name) { return engine.Assets().Get<ObjectChannel>(name); }
  platform::Variable<std::string>& State() { return Var<std::string>("gameState"); }
  float Required() { return Var<float>("requiredShootingPercentage").Value(); }

  // Brings the objects made so far alive and starts play.
  void Start() {
    // Awakening comes first so that the shooter is already alive when the state changes to
    // GameStarted.
    engine.AwakenNewObjects();
    State().SetValue(Constants::GameState::GameStarted);
  }
  void Swipe(const glm::vec2& strength) {
    engine.Assets().Get<platform::EventChannel<glm::vec2>>("onGestureEnd").Raise(strength);
  }
  // Raises a result by hand, as a ball would.
  void Result(std::string_view channel) { Channel(channel).Raise(shooter->LastPlacedBall()); }

  std::vector<platform::GameObject*> ActiveBalls() const {
    std::vector<platform::GameObject*> active;
    for (const auto& root : engine.Roots()) {
      // Only root objects are looked at, and the template drops out because it is switched off.
      if (root->GetComponent<Ball>() != nullptr && root->ActiveInHierarchy()) {
        active.push_back(root.get());
      }
    }
    return active;
  }

  // Frames until the next ball is placed (onBallCreated), or nullopt within `maxSeconds`.
  std::optional<int> FramesUntilNextBall(double maxSeconds = 5) {
    // Balls placed earlier are already in the journal, so only a rise above this count ends the
    // wait. A ball placed in the very first step gives 1.
    const size_t before = CountOf("onBallCreated");
    for (int frame = 1; frame <= platform::Runner::FramesFor(maxSeconds); ++frame) {
      runner.Step();
      if (CountOf("onBallCreated") > before) return frame;
    }
    return std::nullopt;
  }

  size_t CountOf(const std::string& channel) const {
    size_t count = 0;
    for (const std::string& line : journal) {
      // The space in front makes the whole channel name match, not just its ending: "Shoot" does
      // not count "12 onShoot".
      count += line.ends_with(" " + channel) ? 1 : 0;
    }
    return count;
  }

  std::vector<std::string> journal;  // outlives the engine
  std::vector<platform::GameObject*> thrown;
  platform::Engine engine;
  platform::Runner runner{engine};
  platform::PhysicsWorld* world = nullptr;
  Shooter* shooter = nullptr;
  platform::GameObject* ballTemplate = nullptr;

 private:
  // Declared last and so destroyed first, which ends the subscriptions while the engine and its
  // channels still exist.
  std::vector<platform::Subscription> _notes;
};

}  // namespace hoopcraft::testing
