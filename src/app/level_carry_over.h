#pragma once

#include "app/replay.h"
#include "platform/app/engine.h"

namespace hoopcraft {

// What a level inherits from the levels played before it in the same run, beyond the stores and
// the obstacles' draws: the baskets CoinManager has counted towards the next coin, the coins
// nobody took (they stay on the court), and how the tap mode's waiting ball is turned (it spins
// each frame from the moment it is placed, an advert before the level included). A level's
// replay starts with these for it to play as it did.
class LevelCarryOver {
 public:
  LevelCarryOver() = delete;

  // Into `replay`, as the level starts.
  static void Take(const platform::Engine& engine, Replay& replay);
  // Back into a game made for `replay`, before its level starts.
  static void Restore(platform::Engine& engine, const Replay& replay);
};

}  // namespace hoopcraft
