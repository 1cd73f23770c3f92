#pragma once

#include <cstdint>

#include "platform/app/engine.h"

namespace hoopcraft {

// A digest of what a level's play is made of at this moment: where every active collider's
// object is and how it is turned (the balls, the defender, the turning hoop and everything
// they can hit), how fast every body moves, and the game's state and the level's counters.
// Two playings of a level that agree on it frame after frame are the same game; the bits of
// every float count, so the least drift shows.
class WorldDigest {
 public:
  WorldDigest() = delete;

  static uint64_t Of(platform::Engine& engine);
  // A throw as it leaves: the ball's place and velocity, the strength it needed and got.
  static uint64_t OfThrow(platform::Engine& engine, const platform::GameObject& ball);
  // A result as it comes: where the ball is.
  static uint64_t OfResult(const platform::GameObject& ball);
};

}  // namespace hoopcraft
