#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/constants/game_state.h"
#include "feedback/add_to_sphere_collider_list.h"
#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/input/pointer.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"
#include "platform/tween/tween_service.h"
#include "scenes/asset_wiring.h"
#include "scenes/shooting_wiring.h"
#include "shooting/ball.h"
#include "shooting/shooter_v3.h"

namespace hoopcraft::testing {

// A tap shooter with the catalogue's shared assets (the camera 1.6 above and 2.5 behind the
// ball, looking 0.5 under the target; the move 2 s after a throw, for 0.6 s, the next ball at
// 2.4 s), a main camera, a target point at (0, 3, 6) and three
// shooting positions, a switched-off ball template, the scripted pointer and the
// tweens, optionally in a physics world. Start() brings it alive in "Init".
class TapShootingWorld {
 public:
  using ObjectChannel = platform::EventChannel<platform::GameObject*>;

  static inline const glm::vec3 kTarget{0, 3, 6};

  explicit TapShootingWorld(const Catalogue::StartingValues& values = {}, bool physics = false,
                            uint64_t seed = 1)
      : engine(seed) {
    engine.Log().SetStderrEnabled(false);
    if (physics) platform::PhysicsWorld::Install(engine);
    pointer = &engine.SetService(std::make_unique<platform::Pointer>(engine));
    pointer->SetScreenSize(platform::Renderer::kHeadlessScreen);
    engine.SetService(std::make_unique<platform::TweenService>(engine));
    // The camera's offsets the tests' numbers are worked out for, whatever the game's tuning.
    Catalogue::StartingValues all = {{"cameraOffsetPosition", glm::vec3(0, 1.6f, 2.5f)},
                                     {"lookAtTargetOffset", glm::vec3(0, -0.5f, 0)},
                                     {"waitBeforeMovingToTheNextPosition", 2.0f},
                                     {"waitBeforeSpawningNextObject", 2.4f},
                                     {"cameraAnimationDuration", 0.6f}};
    for (const auto& [name, value] : values) all[name] = value;
    Catalogue::Create(engine, all);
    platform::GameObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.SetTag(platform::Camera::kMainTag);
    camera = &cameraObject.AddComponent<platform::Camera>();
    target = &engine.CreateObject("Target");
    target->GetTransform().SetPosition(kTarget);
    ballTemplate = &MakeBall("Ball");
    Var<platform::ObjectRef>("shootingObject").SetValue(ballTemplate->Ref());
    platform::GameObject& shooterObject = engine.CreateObject("Shooter");
    shooter = &shooterObject.AddComponent<ShooterV3>();
    ShootingWiring::Wire(*shooter, AssetWiring(engine.Assets()));
    shooter->shootTargetTransform = &target->GetTransform();
    shooter->shootFromPositions = {{0, 1, 0}, {-3, 1, 1}, {3, 1, 1}};
    for (const char* name : {"onShoot", "onScoredTheShot", "onMissedTheShot"}) {
      _notes.push_back(Channel(name).Observe([this, name](platform::GameObject* object) {
        journal.push_back(name);
        if (std::string(name) == "onShoot") thrown.push_back(object);
      }));
    }
  }

  platform::GameObject& MakeBall(const std::string& name) {
    platform::GameObject& ball = engine.CreateObject(name);
    ball.SetActive(false);
    ball.AddComponent<platform::RigidBody>(0.6f);
    ball.AddComponent<platform::SphereCollider>(0.12f);
    ShootingWiring::Wire(ball.AddComponent<Ball>(), AssetWiring(engine.Assets()));
    ball.AddComponent<AssetConnectors::AddToSphereColliderList>().list =
        &engine.Assets().Get<platform::ValueList<platform::SphereCollider*>>("ballColliderList");
    return ball;
  }

  template <class T>
  platform::Variable<T>& Var(std::string_view name) {
    return engine.Assets().Get<platform::Variable<T>>(name);
  }
  ObjectChannel& Channel(std::string_view name) { return engine.Assets().Get<ObjectChannel>(name); }
  platform::Variable<std::string>& State() { return Var<std::string>("gameState"); }
  float Power() { return Var<float>("power").Value(); }
  platform::Transform& CameraTransform() { return camera->GetTransform(); }

  // Brings the objects made so far alive (in "Init", the shooter places its first ball).
  void Start() { engine.AwakenNewObjects(); }

  // A finger down for one frame at a viewport point, then up: the frame it goes down in runs.
  void Tap(glm::vec2 viewport = {0.5f, 0.4f}) {
    pointer->ScriptPress(pointer->FromViewport(viewport));
    runner.Step();
    pointer->ScriptRelease();
  }
  // Raises a result by hand for the object thrown last, as a ball would.
  void Result(std::string_view channel) { Channel(channel).Raise(thrown.back()); }

  std::vector<std::string> journal;  // outlives the engine
  std::vector<platform::GameObject*> thrown;
  platform::Engine engine;
  platform::Runner runner{engine};
  platform::Pointer* pointer = nullptr;
  platform::Camera* camera = nullptr;
  platform::GameObject* target = nullptr;
  platform::GameObject* ballTemplate = nullptr;
  ShooterV3* shooter = nullptr;

 private:
  std::vector<platform::Subscription> _notes;
};

}  // namespace hoopcraft::testing
