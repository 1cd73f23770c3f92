/*
 * Turns two events into coins and balance: a basket moves a counter towards the next coin, and a
 * ball entering a coin pays one into the shared variable and the store. The counter is shared by
 * both handlers, and each can set it back to zero. OnLoad fills the balance before OnStart begins
 * listening.
 */
#include "economy/coin_manager.h"

#include <stdexcept>

#include "core/constants/data_keys.h"
#include "economy/coin_balance.h"
#include "platform/app/engine.h"
#include "platform/storage/persistent_store.h"

namespace hoopcraft {

using Constants::DataKeys;

namespace {

platform::PersistentStore& StoreOf(const platform::Engine& engine) {
  auto* store = engine.Service<platform::PersistentStore>();
  if (store == nullptr) throw std::logic_error("CoinManager needs the persistent store service");
  return *store;
}

}  // namespace

void CoinManager::OnLoad() {
  platform::PersistentStore& store = StoreOf(GetEngine());
  // firstPlayCoinCount is the fallback for a store with no saved balance; nothing is written back
  // here.
  coinCount->SetValue(store.LoadInt(DataKeys::CoinCount, firstPlayCoinCount->Value()));
  _scoredShootCountAfterLastCoinCreation = 0;
}

void CoinManager::OnStart() {
  onBallHitToTheCoin->Register(this, &CoinManager::HandleOnBallHitToTheCoin);
  onScoredTheShot->Register(this, &CoinManager::HandleOnScoredTheShot);
  _registered = true;
}

void CoinManager::OnDestroy() {
  // A manager destroyed before OnStart ran has nothing to unregister.
  if (!_registered) return;
  onBallHitToTheCoin->Unregister(this, &CoinManager::HandleOnBallHitToTheCoin);
  onScoredTheShot->Unregister(this, &CoinManager::HandleOnScoredTheShot);
}

void CoinManager::HandleOnScoredTheShot(platform::GameObject* /*ball*/) {
  ++_scoredShootCountAfterLastCoinCreation;
  // With 10 required, the ninth basket returns here and the tenth makes a coin.
  if (_scoredShootCountAfterLastCoinCreation < requiredBasketCountForCoinCreation) return;
  CreateCoin();
  _scoredShootCountAfterLastCoinCreation = 0;
}

void CoinManager::CreateCoin() {
  platform::GameObject* original = coinObject.Get();
  if (original == nullptr) {
    throw std::logic_error("CoinManager on '" + Owner().Path() + "' has no coin template");
  }
  platform::GameObject& coin = GetEngine().Instantiate(*original);
  // Placed while still switched off, like its template, so the copy never becomes active at the
  // template's position.
  coin.GetTransform().SetPosition(coinPosition);
  coin.SetActive(true);
}

platform::GameObject& CoinManager::PlaceCoin(const glm::vec3& position, const glm::quat& rotation) {
  platform::GameObject* original = coinObject.Get();
  if (original == nullptr) {
    throw std::logic_error("CoinManager on '" + Owner().Path() + "' has no coin template");
  }
  platform::GameObject& coin = GetEngine().Instantiate(*original);
  coin.GetTransform().SetPosition(position);
  coin.GetTransform().SetRotation(rotation);
  coin.SetActive(true);
  return coin;
}

void CoinManager::HandleOnBallHitToTheCoin(platform::GameObject* /*ball*/) {
  // Baskets already counted are given up: a coin taken 4 baskets after it appeared puts the next
  // one a full 10 away.
  _scoredShootCountAfterLastCoinCreation = 0;
  coinCount->SetValue(AddCoins(coinCount->Value(), 1));
  StoreOf(GetEngine()).SaveInt(DataKeys::CoinCount, coinCount->Value());
}

}  // namespace hoopcraft
