#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// The player's coin balance and the coins that appear on the court. When the scene loads it
// reads the saved balance (a new player starts with `firstPlayCoinCount`); after every
// `requiredBasketCountForCoinCreation` baskets it puts a copy of `coinObject` in the air at
// `coinPosition`; each time a ball enters a coin the balance rises by one and is saved at once.
//
// Counting starts afresh when a coin is taken, not when one is made: a coin nobody takes stays
// where it is, and the next one appears at the same place. Coins belong to no level.
//
// Services used: platform::PersistentStore (required).
class CoinManager : public platform::ComponentOf<CoinManager> {
 public:
  using ObjectChannel = platform::EventChannel<platform::GameObject*>;

  // The coin template (kept switched off); copies are switched on where they appear.
  platform::ObjectRef coinObject;
  // World position of every new coin; each court writes its own when it comes into play.
  glm::vec3 coinPosition{0};
  // 1 or less: a coin on every basket.
  int32_t requiredBasketCountForCoinCreation = 10;
  platform::Variable<int32_t>* coinCount = nullptr;
  platform::Constant<int32_t>* firstPlayCoinCount = nullptr;
  ObjectChannel* onBallHitToTheCoin = nullptr;
  ObjectChannel* onScoredTheShot = nullptr;

  void OnLoad() override;
  void OnStart() override;
  void OnDestroy() override;

  // The payloads (the ball) are not used.
  void HandleOnBallHitToTheCoin(platform::GameObject* ball);
  void HandleOnScoredTheShot(platform::GameObject* ball);

  int32_t ScoredShootCountAfterLastCoinCreation() const {
    return _scoredShootCountAfterLastCoinCreation;
  }
  // Where a replayed level picks up the count (it runs across levels).
  void SetScoredShootCountAfterLastCoinCreation(int32_t count) {
    _scoredShootCountAfterLastCoinCreation = count;
  }
  // A coin at `position`, turned by `rotation`: one left from an earlier level, in a replay.
  platform::GameObject& PlaceCoin(const glm::vec3& position, const glm::quat& rotation);

 private:
  void CreateCoin();

  int32_t _scoredShootCountAfterLastCoinCreation = 0;
  bool _registered = false;
};

}  // namespace hoopcraft
