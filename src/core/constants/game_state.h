#pragma once

#include <string>

namespace hoopcraft::Constants {

// The five values of the shared `gameState` variable. Every test of the state is an exact,
// case-sensitive comparison with one of these; no other string is ever written.
class GameState {
 public:
  GameState() = delete;

  // A level is loaded and waits for the first throw.
  static inline const std::string Init{"Init"};
  // The level is being played.
  static inline const std::string GameStarted{"GameStarted"};
  // The level was lost: too many misses, or the bomb was hit.
  static inline const std::string GameOver{"GameOver"};
  // The level was won.
  static inline const std::string GameComplete{"GameComplete"};
  // The options menu is open or the game is paused.
  static inline const std::string Paused{"Paused"};

  static bool IsKnown(const std::string& state) {
    return state == Init || state == GameStarted || state == GameOver || state == GameComplete ||
           state == Paused;
  }
};

}  // namespace hoopcraft::Constants
