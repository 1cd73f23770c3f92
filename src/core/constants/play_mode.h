#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hoopcraft::Constants {

// The two ways to play, the values of the shared `playMode` variable: swiping the ball with a
// power bar, or tapping while the power sweeps up and down. The player's choice is kept in the
// preference store under PreferenceKey, as a number.
class PlayMode {
 public:
  PlayMode() = delete;

  static inline const std::string Swipe{"swipe"};
  static inline const std::string Tap{"tap"};

  static inline const std::string PreferenceKey{"PlayMode"};

  static bool IsKnown(const std::string& mode) { return mode == Swipe || mode == Tap; }

  // The stored number of a mode: 0 for swipe, 1 for tap.
  static int32_t ToPreference(const std::string& mode) { return mode == Tap ? 1 : 0; }
  // The mode a stored number names; nothing for a number no mode has.
  static std::optional<std::string> FromPreference(int32_t value) {
    if (value == 0) return Swipe;
    if (value == 1) return Tap;
    return std::nullopt;
  }
};

}  // namespace hoopcraft::Constants
