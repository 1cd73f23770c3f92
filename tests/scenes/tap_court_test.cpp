#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/constants/game_state.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "platform/shared/event_channel.h"
#include "platform/tween/tween_service.h"
#include "scenes/content_loader.h"
#include "scenes/court_layout.h"
#include "shooting/shooter.h"
#include "shooting/shooter_v3.h"
#include "support/game_world.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using platform::GameObject;
using testing::GameWorld;

Content BuiltIn() {
  const ContentLoader::Result loaded = ContentLoader::BuiltIn();
  EXPECT_TRUE(loaded.Ok());
  return loaded.content;
}

// The built-in courts assembled for the tap mode, with physics and tweens.
class TapCourtTest : public ::testing::Test {
 protected:
  explicit TapCourtTest(Content content = BuiltIn()) : world(std::move(content)) {
    platform::PhysicsWorld::Install(world.engine);
    world.engine.SetService(std::make_unique<platform::TweenService>(world.engine));
    world.Var<std::string>("playMode").SetValue("tap");
  }

  GameWorld world;
};

TEST_F(TapCourtTest, EveryCourtsShooterIsATapShooterAtItsOwnPositionsAimingAtItsOwnHoop) {
  world.LoadAndStart();
  const Content content = BuiltIn();
  for (size_t i = 0; i < content.courts.size(); ++i) {
    SCOPED_TRACE(content.courts[i].name);
    GameObject* court = world.Zone(static_cast<int>(i) + 1);
    ASSERT_NE(court, nullptr);
    EXPECT_EQ(court->Child(0).Name(), "Shooter");
    const auto* shooter = court->Child(0).GetComponent<ShooterV3>();
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(court->Child(0).GetComponent<Shooter>(), nullptr) << "no swipe shooter beside it";
    EXPECT_EQ(shooter->shootFromPositions, content.courts[i].shootFromPositions);
    EXPECT_EQ(shooter->shootTargetTransform->Position(),
              CourtLayout::TargetPoint(content.courts[i]));
    EXPECT_TRUE(shooter->lookAtTarget);
  }
  // The court in play stands its camera behind its first position.
  const ShooterV3* active = ShooterV3::Active(world.engine);
  ASSERT_EQ(active, world.Zone(1)->Child(0).GetComponent<ShooterV3>());
  EXPECT_TRUE(active->TakesTaps());
  EXPECT_EQ(platform::Camera::Main(world.engine)->GetTransform().Position(),
            active->CamerasTargetPosition());
}

TEST_F(TapCourtTest, AThrowOnTheLineScoresFromEveryPositionOfEveryCourt) {
  const Content content = BuiltIn();
  int throws = 0;
  for (size_t i = 0; i < content.courts.size(); ++i) {
    for (const glm::vec3& position : content.courts[i].shootFromPositions) {
      SCOPED_TRACE(content.courts[i].name + " from " + std::to_string(position.x) + ", " +
                   std::to_string(position.z));
      Content one = content;
      one.courts = {content.courts[i]};
      one.courts[0].shootFromPositions = {position};
      GameWorld played(one);
      platform::PhysicsWorld::Install(played.engine);
      played.Var<std::string>("playMode").SetValue("tap");
      played.LoadAndStart();
      ShooterV3* shooter = ShooterV3::Active(played.engine);
      ASSERT_TRUE(shooter != nullptr && shooter->IsObjectSpawned());
      int baskets = 0;
      const platform::Subscription scored =
          played.engine.Assets()
              .Get<platform::EventChannel<GameObject*>>("onScoredTheShot")
              .Observe([&baskets](GameObject*) { ++baskets; });
      shooter->Shoot(50);
      played.runner.RunSeconds(2);
      EXPECT_EQ(baskets, 1);
      ++throws;
    }
  }
  EXPECT_GE(throws, 9);
}

}  // namespace
}  // namespace hoopcraft
