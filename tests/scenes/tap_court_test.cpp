/*
 * Plays the built-in courts in tap mode, from the way the shooters are set up to whether their
 * throws score. The fixture prepares a world but leaves loading to each test, which then throws
 * either by a scripted tap timed to the power sweep or by calling the shooter directly. Results
 * come back through the scored and missed event channels while the runner steps the frames. The
 * last test builds a fresh world for each shooting position instead of using the fixture's.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blockers/hoop_blocker.h"
#include "blockers/human_blocker.h"
#include "core/constants/game_state.h"
#include "platform/app/runner.h"
#include "platform/input/pointer.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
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

// A failed load is recorded with EXPECT, as ASSERT needs a function returning void.
Content BuiltIn() {
  const ContentLoader::Result loaded = ContentLoader::BuiltIn();
  EXPECT_TRUE(loaded.Ok());
  return loaded.content;
}

// True when no hoop or defender under any root is in the middle of a block, and so also for a
// court that has neither.
bool ObstaclesIdle(const platform::Engine& engine) {
  for (const auto& root : engine.Roots()) {
    for (const HoopBlocker* hoop : root->GetComponentsInChildren<HoopBlocker>()) {
      if (hoop->IsBlocking()) return false;
    }
    for (const HumanBlocker* defender : root->GetComponentsInChildren<HumanBlocker>()) {
      if (defender->IsBlocking()) return false;
    }
  }
  return true;
}

// The built-in courts assembled for the tap mode, with physics and tweens.
class TapCourtTest : public ::testing::Test {
 protected:
  // Sets the services and the play mode but does not load the scene: the mode has to be "tap"
  // before LoadAndStart, which each test calls itself when it wants this world.
  explicit TapCourtTest(Content content = BuiltIn()) : world(std::move(content)) {
    platform::PhysicsWorld::Install(world.engine);
    world.engine.SetService(std::make_unique<platform::TweenService>(world.engine));
    // The engine takes ownership; the fixture keeps only a plain pointer to script presses with.
    pointer = &world.engine.SetService(std::make_unique<platform::Pointer>(world.engine));
    pointer->SetScreenSize(platform::Renderer::kHeadlessScreen);
    world.Var<std::string>("playMode").SetValue("tap");
  }

  // Waits for the ball and taps when the sweep comes nearest `power`, as a player would.
  void TapAt(float power) {
    // An ASSERT failing in here leaves only this helper, and the calling test goes on.
    ShooterV3* shooter = ShooterV3::Active(world.engine);
    ASSERT_TRUE(world.runner.RunUntil([&] { return shooter->TakesTaps(); }, 5))
        << shooter->WhyNoTap();
    // Works out from the current power, the sensitivity and the frame length how many frames the
    // sweep needs to come nearest the wanted power; empty when it can't be reached.
    const auto arrival = shooter->Sweep().Reach(shooter->power->Value(), power,
                                                shooter->shootingSensitivity->Value(),
                                                platform::Runner::kFrameSeconds);
    ASSERT_TRUE(arrival.has_value());
    world.runner.Step(arrival->frames);
    // Press and release each get a frame of their own, so that the game sees the pointer go down
    // and then up.
    pointer->ScriptPress(pointer->FromViewport({0.5f, 0.3f}));
    world.runner.Step();
    pointer->ScriptRelease();
    world.runner.Step();
  }

  // Null until the constructor's body fills it in; valid as long as the world below.
  platform::Pointer* pointer = nullptr;

  GameWorld world;
};

// Checks every court, not just the one in play: zone i + 1 is built from courts[i], and its
// shooter is the first child.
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
  // No zone was saved, so the first court is the one in play.
  ASSERT_EQ(active, world.Zone(1)->Child(0).GetComponent<ShooterV3>());
  EXPECT_TRUE(active->TakesTaps());
  EXPECT_EQ(platform::Camera::Main(world.engine)->GetTransform().Position(),
            active->CamerasTargetPosition());
}

// The built-in waits let a throw's result, a miss off the board too, come in before the shooter
// moves on, and place the next ball only where the camera goes.
TEST_F(TapCourtTest, AfterABasketTheShooterMovesOnAndAfterAMissItStaysWhereItIs) {
  world.LoadAndStart();
  ShooterV3* shooter = ShooterV3::Active(world.engine);
  // One letter per event in order of arrival, B for a basket and M for a miss, so a result
  // reported twice would show as well.
  std::string results;
  auto& assets = world.engine.Assets();
  using Channel = platform::EventChannel<GameObject*>;
  const platform::Subscription scored =
      assets.Get<Channel>("onScoredTheShot").Observe([&](GameObject*) { results += "B"; });
  const platform::Subscription missed =
      assets.Get<Channel>("onMissedTheShot").Observe([&](GameObject*) { results += "M"; });
  std::vector<int> positions;
  // A power of 50 is on the line, while 42 and 58 fall short and go long of it by the same 8. The
  // first basket moves the shooter to index 1, the two misses leave it there, and the last basket
  // takes it to 2.
  for (const float power : {50.0f, 42.0f, 58.0f, 50.0f}) {
    TapAt(power);
    // Taking taps again means the throw is over and the next ball is placed, so the index and the
    // ball's position can be read.
    ASSERT_TRUE(world.runner.RunUntil([&] { return shooter->TakesTaps(); }, 5)) << results;
    positions.push_back(shooter->ShootingPositionIndex());
    EXPECT_EQ(shooter->LastPlacedObject()->GetTransform().Position(), shooter->ShootingPosition());
  }
  EXPECT_EQ(results, "BMMB");
  EXPECT_THAT(positions, ::testing::ElementsAre(1, 1, 1, 2));
}

// Every position gets a world of its own, so that no throw depends on the result or the movement
// of the one before.
TEST_F(TapCourtTest, AThrowOnTheLineScoresFromEveryPositionOfEveryCourt) {
  const Content content = BuiltIn();
  int throws = 0;
  for (size_t i = 0; i < content.courts.size(); ++i) {
    for (const glm::vec3& position : content.courts[i].shootFromPositions) {
      SCOPED_TRACE(content.courts[i].name + " from " + std::to_string(position.x) + ", " +
                   std::to_string(position.z));
      // Cut down to one court with one position, which makes that position the shooter's first and
      // the court zone 1 whatever its number in the full content.
      Content one = content;
      one.courts = {content.courts[i]};
      one.courts[0].shootFromPositions = {position};
      GameWorld played(one);
      // Physics is enough here: the throw calls Shoot directly, so no pointer or power sweep is
      // involved.
      platform::PhysicsWorld::Install(played.engine);
      played.Var<std::string>("playMode").SetValue("tap");
      played.LoadAndStart();
      ShooterV3* shooter = ShooterV3::Active(played.engine);
      ASSERT_TRUE(shooter != nullptr && shooter->IsObjectSpawned());
      // A court with a turning hoop turns it as it opens: the throw waits for the board.
      ASSERT_TRUE(played.runner.RunUntil([&] { return ObstaclesIdle(played.engine); }, 10));
      int baskets = 0;
      const platform::Subscription scored =
          played.engine.Assets()
              .Get<platform::EventChannel<GameObject*>>("onScoredTheShot")
              .Observe([&baskets](GameObject*) { ++baskets; });
      shooter->Shoot(50);
      played.runner.RunSeconds(2);
      // Exactly one, so a ball counted twice on its way through the ring fails just as a miss
      // does.
      EXPECT_EQ(baskets, 1);
      ++throws;
    }
  }
  // Keeps the test from passing on empty lists of courts or positions, where the loops would check
  // nothing.
  EXPECT_GE(throws, 9);
}

}  // namespace
}  // namespace hoopcraft
