/*
 * Drops balls onto a bomb in a built game scene and checks what a hit does to the level, the ball
 * and the bomb's model. A test puts the game in a state, throws or drops a ball, then lets
 * simulated time run until the explosion or a time limit. An observer set up with the fixture
 * collects explosions in a shared list, which the waits and the checks both read. Only a ball
 * announced as thrown in the current attempt may fail the level, so the announcement matters as
 * much as the contact.
 */
#include "economy/bomb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/constants/data_keys.h"
#include "core/constants/game_state.h"
#include "economy/economy_world.h"
#include "economy/effect_length.h"
#include "platform/particles/particle_system.h"

namespace hoopcraft {
namespace {

using Constants::DataKeys;
using Constants::GameState;
using testing::EconomyWorld;

// The first court's second level, with its bomb, in play; every raise of onBombExploded is
// noted with its payload.
class BombTest : public ::testing::Test {
 protected:
  // The saved level has to be in the store before the world loads, so that level 2, the one with
  // the bomb, is in play. The observer writes to exploded through this; _watch is declared after
  // that list, so it is destroyed first.
  BombTest() {
    world.Store().SaveInt(DataKeys::CurrentZoneLevel, 2);
    world.LoadAndStart();
    _watch = world.engine.Assets()
                 .Get<platform::EventChannel<platform::GameObject*>>("onBombExploded")
                 .Observe([this](platform::GameObject* bomb) { exploded.push_back(bomb); });
  }

  platform::GameObject& BombObject() { return world.At("Game/Courts/Court1/Level2/Bomb1"); }
  Bomb& TheBomb() { return *BombObject().GetComponent<Bomb>(); }
  platform::GameObject& Model() { return world.At("Game/Courts/Court1/Level2/Bomb1/Model"); }
  // A ball thrown now (as the shooter announces a throw), falling onto the bomb.
  platform::GameObject& ThrowOntoTheBomb() {
    // The ball starts half a metre above the bomb, and no frame runs before the raise, so it is
    // announced as thrown before it can touch anything.
    platform::GameObject& ball = world.DropThrough(EconomyWorld::kBombPlace);
    world.engine.Assets().Get<platform::EventChannel<platform::GameObject*>>("onShoot").Raise(
        &ball);
    return ball;
  }
  platform::GameObject& DropOnTheBomb() {
    platform::GameObject& ball = ThrowOntoTheBomb();
    // An entry already in the list ends this wait, so a test that sets the bomb off again must
    // clear the list first; otherwise the ball would be returned before it had landed.
    world.runner.RunUntil([&] { return !exploded.empty(); }, 2);
    return ball;
  }
  // Seconds from the explosion until its model is back.
  double SecondsUntilTheModelIsBack(double limit) {
    // If the model never returns, the result is about the limit, which fails a caller's comparison
    // instead of hanging the test.
    const double start = world.engine.Time().Time();
    world.runner.RunUntil([&] { return Model().ActiveSelf(); }, limit);
    return world.engine.Time().Time() - start;
  }

  EconomyWorld world;
  std::vector<platform::GameObject*> exploded;

 private:
  platform::Subscription _watch;
};

TEST_F(BombTest, OnlyTheLevelsItIsGivenHaveTheBomb) {
  EXPECT_NE(world.engine.Find("Game/Courts/Court1/Level2/Bomb1"), nullptr);
  for (const char* level : {"Court1/Level1", "Court1/Level3", "Court2/Level1", "Court2/Level2"}) {
    EXPECT_EQ(world.engine.Find("Game/Courts/" + std::string(level) + "/Bomb1"), nullptr) << level;
  }
  EXPECT_TRUE(BombObject().CompareTag("Bomb"));
}

TEST_F(BombTest, ABallInTheBombEndsTheLevelAtOnceAndTheModelComesBackHalfASecondAfterTheBlast) {
  auto& blast = world.Get<platform::ParticleSystem>("Game/Courts/Court1/Level2/Bomb1/Explode");
  world.State().SetValue(GameState::GameStarted);
  platform::GameObject& ball = DropOnTheBomb();
  ASSERT_EQ(exploded, std::vector<platform::GameObject*>{&BombObject()});
  EXPECT_EQ(world.State().Value(), GameState::GameOver);
  EXPECT_FALSE(ball.ActiveSelf()) << "the ball is taken out of play";
  EXPECT_FALSE(Model().ActiveSelf());
  EXPECT_TRUE(blast.IsAlive()) << "the blast plays";
  const double back = SecondsUntilTheModelIsBack(5);
  // 1.5 / 60 is 0.025 s, a frame and a half at 60 frames a second, since the end of the wait can
  // only be seen on a whole frame.
  EXPECT_NEAR(back, EffectLength(blast) + Bomb::kModelBackAfterEffect, 1.5 / 60);
  EXPECT_GT(back, 1.0) << "not before the smoke has cleared";
  EXPECT_FALSE(blast.IsAlive());
  EXPECT_EQ(world.States().back(), GameState::GameOver);
}

TEST_F(BombTest, AfterTheLevelHasEndedTheBombExplodesButLeavesTheStateAlone) {
  for (const std::string& state :
       {GameState::GameComplete, GameState::GameOver, GameState::Init, GameState::Paused}) {
    SCOPED_TRACE(state);
    world.State().SetValue(state);
    exploded.clear();
    platform::GameObject& ball = DropOnTheBomb();
    EXPECT_EQ(exploded.size(), 1u) << "it still goes off";
    EXPECT_FALSE(ball.ActiveSelf());
    EXPECT_EQ(world.State().Value(), state);
    // Waiting out the explosion gives the next state a bomb with its model back, not one still in
    // the middle of its last blast.
    SecondsUntilTheModelIsBack(5);
  }
}

TEST_F(BombTest, ABallLeftOverFromTheLastAttemptDoesNotFailTheNextOne) {
  world.State().SetValue(GameState::GameStarted);
  // Thrown, then the level restarted while the ball is still in the air.
  platform::GameObject& leftOver = world.Release(EconomyWorld::kBombPlace + glm::vec3(0, 1.5f, 0));
  world.engine.Assets().Get<platform::EventChannel<platform::GameObject*>>("onShoot").Raise(
      &leftOver);
  world.Raise("onRestartLevelButtonClicked");
  // The restart makes the earlier announcement stale: the left-over ball was announced before it,
  // and nothing announces it again for the new attempt.
  ASSERT_EQ(world.State().Value(), GameState::Init);
  world.State().SetValue(GameState::GameStarted);
  // A ball that was never thrown at all (a stray object) counts no more than a left-over one.
  platform::GameObject& stray = world.DropThrough(EconomyWorld::kBombPlace + glm::vec3(0, 3, 0));
  world.runner.RunSeconds(2);
  EXPECT_EQ(exploded.size(), 2u) << "both set it off";
  EXPECT_FALSE(leftOver.ActiveSelf());
  EXPECT_FALSE(stray.ActiveSelf());
  EXPECT_EQ(world.State().Value(), GameState::GameStarted) << "the new attempt goes on";
}

TEST_F(BombTest, WithoutItsChannelOrItsEffectTheBombStillFailsTheLevel) {
  TheBomb().onBombExploded = nullptr;
  world.engine.DestroyNow(world.At("Game/Courts/Court1/Level2/Bomb1/Explode"));
  world.State().SetValue(GameState::GameStarted);
  // With the channel gone nothing reaches the exploded list, so DropOnTheBomb would wait out its
  // two seconds; the ball leaving play marks the hit instead.
  platform::GameObject& ball = ThrowOntoTheBomb();
  world.runner.RunUntil([&] { return !ball.ActiveSelf(); }, 2);
  EXPECT_EQ(world.State().Value(), GameState::GameOver);
  EXPECT_TRUE(exploded.empty());
  EXPECT_FALSE(Model().ActiveSelf());
  // With no particle system left to measure, the wait falls back on the bomb's own
  // explosionSeconds.
  EXPECT_NEAR(SecondsUntilTheModelIsBack(5),
              TheBomb().explosionSeconds + Bomb::kModelBackAfterEffect, 2.5 / 60)
      << "timed by the blast's length all the same";
}

TEST_F(BombTest, ABombSwitchedOffMidExplosionKeepsItsModelHiddenUntilItIsBack) {
  world.State().SetValue(GameState::GameStarted);
  DropOnTheBomb();
  world.At("Game/Courts/Court1/Level2").SetActive(false);
  world.runner.RunSeconds(5);
  // This reads the model's own flag, not whether its parents are active, so false means that
  // nothing put the model back during those five seconds.
  EXPECT_FALSE(Model().ActiveSelf()) << "the wait went with the bomb";
  // Back with its level, it is whole again rather than an invisible trap.
  world.At("Game/Courts/Court1/Level2").SetActive(true);
  // No frame runs between the switch and this check, so the reactivation itself restores the
  // model.
  EXPECT_TRUE(Model().ActiveSelf());
}

}  // namespace
}  // namespace hoopcraft
