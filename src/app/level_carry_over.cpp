/*
 * Copies into a replay what a level inherits from earlier ones, and puts it back into a new game.
 * Both directions find the coin manager and the tap shooter by searching the engine's objects, and
 * quietly skip whatever is absent, so games without them work too. Restore needs the scene's
 * objects to exist already.
 */
#include "app/level_carry_over.h"

#include "economy/coin.h"
#include "economy/coin_manager.h"
#include "scenes/economy_builder.h"
#include "shooting/shooter_v3.h"

namespace hoopcraft {

namespace {

CoinManager* CoinManagerOf(const platform::Engine& engine) {
  platform::GameObject* economy = engine.Find(EconomyBuilder::kEconomyName);
  return economy != nullptr ? economy->GetComponent<CoinManager>() : nullptr;
}

// Searches depth first and skips inactive branches whole, so a shooter under a hidden parent is
// not found.
const ShooterV3* TapShooterIn(const platform::GameObject& object) {
  if (!object.ActiveInHierarchy()) return nullptr;
  if (const auto* shooter = object.GetComponent<ShooterV3>()) return shooter;
  for (const auto& child : object.Children()) {
    if (const ShooterV3* shooter = TapShooterIn(*child)) return shooter;
  }
  return nullptr;
}

// The tap shooter's ball waiting for its throw, if there is one.
platform::GameObject* WaitingBall(const platform::Engine& engine) {
  for (const auto& root : engine.Roots()) {
    if (const ShooterV3* shooter = TapShooterIn(*root)) {
      // The first shooter found decides: if it has no ball placed, the search ends with null.
      return shooter->IsObjectSpawned() ? shooter->LastPlacedObject() : nullptr;
    }
  }
  return nullptr;
}

}  // namespace

void LevelCarryOver::Take(const platform::Engine& engine, Replay& replay) {
  if (const CoinManager* manager = CoinManagerOf(engine)) {
    replay.basketsTowardsCoin = manager->ScoredShootCountAfterLastCoinCreation();
    for (const auto& root : engine.Roots()) {
      const auto* coin = root->GetComponent<Coin>();
      // Coins that are taken, switched off or destroyed are no longer on the court, so they are
      // not recorded. Only root objects are looked at.
      if (coin == nullptr || coin->IsTaken() || !root->ActiveSelf() || root->IsDestroyed()) {
        continue;
      }
      const platform::Transform& transform = root->GetTransform();
      replay.coins.push_back({transform.Position(), transform.Rotation()});
    }
  }
  if (const platform::GameObject* ball = WaitingBall(engine)) {
    replay.waitingBallRotation = ball->GetTransform().Rotation();
  }
}

void LevelCarryOver::Restore(platform::Engine& engine, const Replay& replay) {
  if (CoinManager* manager = CoinManagerOf(engine)) {
    manager->SetScoredShootCountAfterLastCoinCreation(replay.basketsTowardsCoin);
    for (const Replay::CoinOnCourt& coin : replay.coins) {
      manager->PlaceCoin(coin.position, coin.rotation);
    }
  }
  // No rotation was recorded when no ball was waiting, so the ball is left as the game placed it.
  if (!replay.waitingBallRotation) return;
  if (platform::GameObject* ball = WaitingBall(engine)) {
    ball->GetTransform().SetRotation(*replay.waitingBallRotation);
  }
}

}  // namespace hoopcraft
