#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/graphics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/tween/tween_service.h"
#include "scenes/asset_wiring.h"
#include "scenes/economy_builder.h"
#include "scenes/menu_scene.h"
#include "scenes/shooting_wiring.h"
#include "shooting/ball.h"
#include "support/game_world.h"
#include "support/object_at.h"

namespace hoopcraft::testing {

// The game scene with its coins, bombs and throwables (EconomyBuilder) and its menus, on the
// physics world, tweens and the headless UI: two standard courts of 3 and 2 levels, a bomb on
// the first court's second level, and a ball to drop through things as a throw would pass them.
class EconomyWorld : public GameWorld {
 public:
  static constexpr glm::vec3 kBombPlace{1.5f, 0.2f, 4.5f};

  explicit EconomyWorld(Content content = Standard()) : GameWorld(content) {
    platform::PhysicsWorld::Install(engine);
    engine.SetService(std::make_unique<platform::TweenService>(engine));
    platform::GraphicsOptions headless;
    headless.headless = true;
    graphics = platform::InstallGraphics(engine, headless);
    EconomyBuilder::AddTo(scene);
    MenuScene::AddTo(scene);
  }

  static Content Standard() {
    Content content = CourtsOf({3, 2});
    content.courts[0].bombs.push_back({kBombPlace, {2}});
    return content;
  }

  platform::GameObject& At(const std::string& path) { return ObjectAt(engine, path); }
  template <class C>
  C& Get(const std::string& path) {
    return ComponentAt<C>(engine, path);
  }
  int32_t Coins() { return Int("coinCount").Value(); }

  // A ball let go at `from`, at `velocity`, as a thrown one flies.
  platform::GameObject& Release(const glm::vec3& from, const glm::vec3& velocity = glm::vec3(0)) {
    platform::GameObject& ball = engine.CreateObject("Dropped");
    ball.GetTransform().SetPosition(from);
    ball.AddComponent<platform::RigidBody>(0.6f).SetVelocity(velocity);
    ball.AddComponent<platform::SphereCollider>(0.12f);
    ShootingWiring::Wire(ball.AddComponent<Ball>(), AssetWiring(engine.Assets()));
    engine.AwakenNewObjects();
    return ball;
  }
  // A ball dropped from half a metre over `place`, to fall through it.
  platform::GameObject& DropThrough(const glm::vec3& place) {
    return Release(place + glm::vec3(0, 0.5f, 0));
  }

  platform::Graphics graphics;
};

}  // namespace hoopcraft::testing
