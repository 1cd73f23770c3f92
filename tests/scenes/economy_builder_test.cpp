/*
 * Checks what the economy's content becomes in a loaded scene: throwables as inactive templates in
 * a shared list, the object the shooter throws, and the places of bombs and coins. Each test
 * builds its own world, and a saved unlock is put into the store before LoadAndStart so that the
 * scene starts with it. Courts are changed by raising the next level event often enough to use up
 * a court's levels. The last test throws every throwable once and expects a basket.
 */
#include "scenes/economy_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/constants/data_keys.h"
#include "core/constants/game_state.h"
#include "economy/coin_manager.h"
#include "economy/economy_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "scenes/content_loader.h"
#include "shooting/ball.h"
#include "shooting/shooter.h"
#include "shooting/spent_ball.h"

namespace hoopcraft {
namespace {

using Constants::DataKeys;
using Constants::GameState;
using platform::GameObject;
using testing::EconomyWorld;

Content BuiltIn() {
  const ContentLoader::Result loaded = ContentLoader::BuiltIn();
  EXPECT_TRUE(loaded.Ok());
  return loaded.content;
}

// The list is looked up anew at each call, so it can be asked for again after the scene has been
// reloaded.
platform::ValueList<platform::ObjectRef>& RewardObjects(EconomyWorld& world) {
  return world.engine.Assets().Get<platform::ValueList<platform::ObjectRef>>("rewardObjects");
}

// Follows the shared reference to the template that the next placed ball is modelled on, be it a
// court's own ball or an unlocked throwable.
GameObject* Thrown(EconomyWorld& world) {
  return world.Var<platform::ObjectRef>("shootingObject").Value().Get();
}

TEST(EconomyBuilderTest, TheThrowablesAreSwitchedOffTemplatesInUnlockOrderEachWithItsPhysics) {
  const Content content = BuiltIn();
  EconomyWorld world(content);
  world.LoadAndStart();
  auto& list = RewardObjects(world);
  ASSERT_EQ(list.Count(), static_cast<int>(content.throwables.size()));
  // The order matters because the saved unlock is an index into this list: 3 has to be the fourth
  // throwable, the tennis ball.
  for (int i = 0; i < list.Count(); ++i) {
    const Content::Throwable& item = content.throwables[static_cast<size_t>(i)];
    SCOPED_TRACE(item.name);
    GameObject* object = list.Get(i).Get();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Path(), "Throwables/" + item.name);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(object->GetComponent<platform::RigidBody>()->Mass(), item.mass);
    const auto* sphere = object->GetComponent<platform::SphereCollider>();
    EXPECT_EQ(sphere->Radius(), item.radius);
    EXPECT_EQ(sphere->Bounciness(), item.bounciness);
    const auto* judge = object->GetComponent<Ball>();
    ASSERT_NE(judge, nullptr);
    // It leaves play as the court's own ball does: judged when it leaves the court, faded out
    // once judged.
    ASSERT_TRUE(judge->courtBounds.has_value());
    // One template serves on every court, so its bounds must hold each court's bounds. A box that
    // contains both the lowest and the highest corner of another contains all of it.
    for (int zone = 1; zone <= static_cast<int>(content.courts.size()); ++zone) {
      const auto& court = *world.Zone(zone)->FindChild("Ball")->GetComponent<Ball>()->courtBounds;
      EXPECT_TRUE(judge->courtBounds->Contains(court.min) &&
                  judge->courtBounds->Contains(court.max))
          << "every court's " << zone;
    }
    EXPECT_NE(object->GetComponent<SpentBall>(), nullptr);
    GameObject* model = object->FindChild("Model");
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->GetComponent<platform::TrailRenderer>(), nullptr);
    EXPECT_FALSE(model->GetComponentsInChildren<platform::MeshRenderer>(true).empty());
  }
  // A reload of the scene replaces the templates rather than adding to them.
  world.engine.ReloadActiveScene();
  world.runner.Step();
  EXPECT_EQ(RewardObjects(world).Count(), static_cast<int>(content.throwables.size()));
  // The count alone would also be right for references left over from the old scene, so the first
  // one must still lead to an object.
  EXPECT_NE(RewardObjects(world).Get(0).Get(), nullptr);
}

TEST(EconomyBuilderTest, UntilAnUnlockEachCourtThrowsItsOwnBallAndAfterOneTheUnlockedObject) {
  EconomyWorld world;
  world.LoadAndStart();
  EXPECT_EQ(Thrown(world), world.Zone(1)->FindChild("Ball"));
  // The first court has three levels in this world, so the third press opens the second court.
  world.Raise("onNextLevelButtonClicked");
  world.Raise("onNextLevelButtonClicked");
  world.Raise("onNextLevelButtonClicked");
  EXPECT_EQ(Thrown(world), world.Zone(2)->FindChild("Ball"));

  EconomyWorld unlocked;
  // The index is saved before loading, and the scene takes both the shared variable and the object
  // to throw from it.
  unlocked.Store().SaveInt(DataKeys::CurrentRewardObjectIndex, 3);
  unlocked.LoadAndStart();
  EXPECT_EQ(Thrown(unlocked), unlocked.engine.Find("Throwables/Tennis Ball"));
  EXPECT_EQ(unlocked.Int("currentRewardObjectIndex").Value(), 3);
  for (int i = 0; i < 3; ++i) unlocked.Raise("onNextLevelButtonClicked");
  EXPECT_EQ(Thrown(unlocked), unlocked.engine.Find("Throwables/Tennis Ball"))
      << "on the next court too";
  unlocked.State().SetValue(GameState::GameStarted);
  // No step is run in between: the change of state has a ball placed at once.
  GameObject* ball = Shooter::Active(unlocked.engine)->LastPlacedBall();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->GetComponent<platform::SphereCollider>()->Radius(), 0.1f) << "a tennis ball";
}

TEST(EconomyBuilderTest, ABombForALevelTheCourtNoLongerHasLiesNowhere) {
  // The built-in courts cut to fewer levels, as tests and benchmarks do.
  Content content = BuiltIn();
  content.courts.resize(2);
  // Cutting the levels leaves the court's bombs as they were, so some may name a level that is
  // gone. Loading has to pass over those and still build the bomb of level 2.
  content.courts[1].levels.resize(2);
  EconomyWorld world(content);
  world.LoadAndStart();
  EXPECT_NE(world.engine.Find("Game/Courts/Court2/Level2/Bomb1"), nullptr);
  EXPECT_EQ(world.engine.Find("Game/Courts/Court2/Level1/Bomb1"), nullptr);
}

TEST(EconomyBuilderTest, EachCourtPutsItsCoinsInItsOwnPlace) {
  Content content = EconomyWorld::Standard();
  content.courts[0].coinPosition = {-0.5f, 3.6f, 5.5f};
  content.courts[1].coinPosition = {0.5f, 3.9f, 5.9f};
  EconomyWorld world(content);
  world.LoadAndStart();
  auto& manager = world.Get<CoinManager>("Economy");
  EXPECT_EQ(manager.coinPosition, content.courts[0].coinPosition);
  // One manager serves both courts, so the reference taken above stays good and its position has
  // to change when the third press opens the second court.
  for (int i = 0; i < 3; ++i) world.Raise("onNextLevelButtonClicked");
  EXPECT_EQ(manager.coinPosition, content.courts[1].coinPosition);
}

// Thrown exactly at the mark from the middle of the main shooting area, every throwable drops
// through the ring: each is fair to aim with (bench/bench_throwables measures the shares).
TEST(EconomyBuilderTest, EveryThrowableThrownAtTheMarkScores) {
  const Content content = BuiltIn();
  for (size_t i = 0; i < content.throwables.size(); ++i) {
    SCOPED_TRACE(content.throwables[i].name);
    // The unlock is read on loading, so each throwable gets a world of its own, with its index
    // saved first.
    EconomyWorld world(content);
    world.Store().SaveInt(DataKeys::CurrentRewardObjectIndex, static_cast<int32_t>(i));
    world.LoadAndStart();
    std::string results;
    const auto scored = world.engine.Assets()
                            .Get<platform::EventChannel<GameObject*>>("onScoredTheShot")
                            .Observe([&](GameObject*) { results += "B"; });
    const auto missed = world.engine.Assets()
                            .Get<platform::EventChannel<GameObject*>>("onMissedTheShot")
                            .Observe([&](GameObject*) { results += "M"; });
    world.State().SetValue(GameState::GameStarted);
    Shooter& shooter = *Shooter::Active(world.engine);
    shooter.Shoot(shooter.ExactStrength());
    // Waiting stops at the first result. If none comes within 4 seconds the string stays empty and
    // the comparison below fails, so the return value isn't needed.
    world.runner.RunUntil([&] { return !results.empty(); }, 4);
    EXPECT_EQ(results, "B");
  }
}

}  // namespace
}  // namespace hoopcraft
