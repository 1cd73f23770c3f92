/*
 * Counts baskets and coin hits in a running game scene and checks the coins that appear, the
 * balance and what is saved. Some tests raise the events straight on their channels, which tries
 * the counting without physics; others drop real balls through a coin, so that the contact itself
 * leads to the payment. The basket count decides when a copy of the coin template is placed, and a
 * hit resets that count and raises the balance. A coin taken by a ball plays its burst before it
 * is destroyed.
 */
#include "economy/coin_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/constants/data_keys.h"
#include "economy/coin.h"
#include "economy/economy_world.h"
#include "economy/effect_length.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/transform.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {
namespace {

using Constants::DataKeys;
using testing::EconomyWorld;

// Coins made so far: the top-level copies of the template.
int CoinsOnTheCourt(const platform::Engine& engine) {
  int count = 0;
  for (const auto& root : engine.Roots()) {
    // Both flags are checked, so a destroyed coin that is still listed, or one that is switched
    // off, adds nothing.
    if (root->Name() == "Coin" && !root->IsDestroyed() && root->ActiveSelf()) ++count;
  }
  return count;
}

class CoinManagerTest : public ::testing::Test {
 protected:
  // Loading is left to the tests, so that one of them can put a saved balance in the store first.
  void Start() { world.LoadAndStart(); }
  CoinManager& Manager() { return world.Get<CoinManager>("Economy"); }
  void Baskets(int count) { world.Throw("onScoredTheShot", count); }
  void CoinHit() { world.Throw("onBallHitToTheCoin"); }
  int Coins() { return CoinsOnTheCourt(world.engine); }

  EconomyWorld world;
};

TEST_F(CoinManagerTest, ANewPlayerStartsWithTheFirstPlayCoinsAndNothingIsSavedUntilAChange) {
  Start();
  EXPECT_EQ(world.Coins(), 50);
  EXPECT_FALSE(world.Store().HasKey(DataKeys::CoinCount));
  EXPECT_EQ(world.Get<platform::TextLabel>("UI/MainMenu/Coins/Count").text, "50")
      << "the balance shows before any change";
}

TEST_F(CoinManagerTest, TheSavedBalanceIsLoadedAndEachCoinHitAddsOneAndSavesItAtOnce) {
  world.Store().SaveInt(DataKeys::CoinCount, 7);
  Start();
  EXPECT_EQ(world.Coins(), 7);
  int32_t savedAfterEachHit = -1;
  // The observer reads the store while a change is being announced, before the new balance is
  // written. The hits to 8, 9 and 10 make it read 7, 8 and 9, so a last reading of 9 shows that
  // the previous hit was saved before this one came.
  const auto check = world.Int("coinCount").Observe([&](int32_t) {
    savedAfterEachHit = world.Store().LoadInt(DataKeys::CoinCount, -1);
  });
  for (int32_t expected = 8; expected <= 10; ++expected) {
    CoinHit();
    EXPECT_EQ(world.Coins(), expected);
    EXPECT_EQ(world.Store().LoadInt(DataKeys::CoinCount, -1), expected);
  }
  EXPECT_EQ(savedAfterEachHit, 9) << "written before the next change, not at some later time";
}

TEST_F(CoinManagerTest, ACoinAppearsOnEveryTenthBasketAndACoinHitStartsTheCountAgain) {
  Start();
  Baskets(9);
  EXPECT_EQ(Coins(), 0);
  Baskets(1);
  ASSERT_EQ(Coins(), 1);
  // Five baskets after the first coin, the hit puts the count back to 0. Nine more make 14 since
  // that coin but only 9 since the hit, so nothing appears until the tenth.
  Baskets(5);
  CoinHit();
  EXPECT_EQ(Manager().ScoredShootCountAfterLastCoinCreation(), 0);
  Baskets(9);
  EXPECT_EQ(Coins(), 1) << "ten more baskets after the hit, not five";
  Baskets(1);
  EXPECT_EQ(Coins(), 2) << "an untaken coin stays, and the next one comes all the same";
}

TEST_F(CoinManagerTest, ARequiredCountOfOneOrLessMakesACoinOnEveryBasket) {
  for (const int32_t required : {1, 0, -4}) {
    SCOPED_TRACE(required);
    // A separate world for each value, because untaken coins stay and would add to the next count.
    EconomyWorld each;
    each.LoadAndStart();
    each.Get<CoinManager>("Economy").requiredBasketCountForCoinCreation = required;
    each.Throw("onScoredTheShot", 3);
    EXPECT_EQ(CoinsOnTheCourt(each.engine), 3);
  }
}

TEST_F(CoinManagerTest, ACoinAppearsAtTheCourtsPlaceOnTopOfTheSceneTurning) {
  Content content = EconomyWorld::Standard();
  // The second court gets a coin place of its own, and the saved zone 2 selects courts[1], as
  // zones are counted from 1. A coin at this place shows that the court in play decides where it
  // appears.
  content.courts[1].coinPosition = {0.5f, 3.5f, 5};
  EconomyWorld two(content);
  two.Store().SaveInt(DataKeys::CurrentZone, 2);
  two.LoadAndStart();
  two.Get<CoinManager>("Economy").requiredBasketCountForCoinCreation = 1;
  two.Throw("onScoredTheShot");
  platform::GameObject& coin = two.At("Coin");
  EXPECT_EQ(coin.Parent(), nullptr);
  EXPECT_EQ(coin.GetTransform().Position(), glm::vec3(0.5f, 3.5f, 5));
  EXPECT_TRUE(coin.CompareTag("Coin"));
  const glm::quat before = coin.GetTransform().Rotation();
  two.runner.Step(10);
  EXPECT_NE(coin.GetTransform().Rotation(), before) << "it spins";
  // The position is compared again after ten frames, so the spin must turn the coin about itself
  // and let it neither fall nor drift.
  EXPECT_EQ(coin.GetTransform().Position(), glm::vec3(0.5f, 3.5f, 5));
}

TEST_F(CoinManagerTest, ABallThroughACoinTakesItOnceAndPaysOneCoin) {
  Start();
  Manager().requiredBasketCountForCoinCreation = 1;
  Baskets(1);
  // The place is copied out now because the coin will be destroyed before the second ball needs
  // it.
  const glm::vec3 place = world.At("Coin").GetTransform().Position();
  world.DropThrough(place);
  // Long enough for the fall, the hit and the burst, which has to end before Find can come back
  // empty.
  world.runner.RunSeconds(1.5);
  EXPECT_EQ(world.Coins(), 51);
  EXPECT_EQ(Coins(), 0) << "the coin is gone";
  EXPECT_EQ(world.engine.Find("Coin"), nullptr);
  // Another ball through the same place finds nothing to take.
  world.DropThrough(place);
  world.runner.RunSeconds(0.6);
  EXPECT_EQ(world.Coins(), 51);
}

TEST_F(CoinManagerTest, TwoBallsEnteringACoinInTheSameStepPayOnce) {
  Start();
  Manager().requiredBasketCountForCoinCreation = 1;
  Baskets(1);
  const glm::vec3 place = world.At("Coin").GetTransform().Position();
  // Side by side, so that both reach it in the same physics step.
  world.DropThrough(place + glm::vec3(-0.13f, 0, 0));
  world.DropThrough(place + glm::vec3(0.13f, 0, 0));
  world.runner.RunSeconds(0.6);
  EXPECT_EQ(world.Coins(), 51);
}

// A coin made on the first basket, and a ball dropped through it.
class CoinTest : public ::testing::Test {
 protected:
  CoinTest() {
    world.LoadAndStart();
    world.Get<CoinManager>("Economy").requiredBasketCountForCoinCreation = 1;
    world.Throw("onScoredTheShot");
    // Held as a reference that turns empty when the coin is destroyed, which a test can wait for;
    // a plain pointer would be left dangling.
    coin = world.At("Coin").Ref();
  }
  // Runs until the ball has entered the coin.
  void TakeIt() {
    bool taken = false;
    const auto watch = world.engine.Assets()
                           .Get<platform::EventChannel<platform::GameObject*>>("onBallHitToTheCoin")
                           .Observe([&](platform::GameObject*) { taken = true; });
    ball = &world.DropThrough(coin->GetTransform().Position());
    // A failed ASSERT only returns from this helper, so the calling test still goes on with its
    // own checks.
    ASSERT_TRUE(world.runner.RunUntil([&] { return taken; }, 1));
  }

  EconomyWorld world;
  platform::ObjectRef coin;
  platform::GameObject* ball = nullptr;
};

TEST_F(CoinTest, ATakenCoinBurstsAtOnceAndGoesWhenItsBurstHasPlayedOut) {
  auto& burst = *coin->FindChild("Burst")->GetComponent<platform::ParticleSystem>();
  // The length is taken while the burst still exists, since the particle system goes with the
  // coin.
  const float length = EffectLength(burst);
  TakeIt();
  EXPECT_FALSE(coin->GetComponent<platform::MeshRenderer>()->enabled) << "hidden at once";
  EXPECT_FALSE(coin->GetComponent<platform::SphereCollider>()->Enabled()) << "and done with";
  EXPECT_TRUE(burst.IsAlive()) << "its burst plays";
  const double takenAt = world.engine.Time().Time();
  ASSERT_TRUE(world.runner.RunUntil([&] { return !coin; }, 3));
  EXPECT_NEAR(world.engine.Time().Time() - takenAt, length, 2.5 / 60);
  EXPECT_GT(length, 0.5f) << "the glints live out their flight";
  EXPECT_TRUE(ball->ActiveSelf()) << "the ball flies on";
}

TEST_F(CoinTest, ACoinWithNothingToBurstIsGoneAtTheEndOfTheFrameItIsTaken) {
  // Without the child there is nothing to wait for, so the coin must already be gone when TakeIt
  // returns.
  world.engine.DestroyNow(*coin->FindChild("Burst"));
  TakeIt();
  EXPECT_EQ(coin.Get(), nullptr);
}

}  // namespace
}  // namespace hoopcraft
