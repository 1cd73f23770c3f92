#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hoopcraft::Constants {

// The player's accessibility choices: each is a shared variable that the game's components
// read (off, and text at 100%, until the player chooses), kept in the preference store under
// its key as a number (0 or 1; the text size in percent).
class Accessibility {
 public:
  Accessibility() = delete;

  struct Switch {
    const char* variable;
    const char* preferenceKey;
  };

  // The power bar, the pause button and the gear on the left, the switch under them with them.
  static constexpr Switch LeftHand{"isLeftHanded", "LeftHand"};
  // No camera shake, no punches of the UI or the hoop, thinner confetti and rain.
  static constexpr Switch ReducedMotion{"isReducedMotion", "ReducedMotion"};
  // What colours tell is told by shape or text as well.
  static constexpr Switch ColourSafe{"isColourSafe", "ColourSafe"};
  // The tap mode's sweep at half speed: an assist, shown on the level's end.
  static constexpr Switch SlowSweep{"isSlowSweep", "SlowSweep"};
  // The swipe mode's longest swipe doubled: an assist, shown on the level's end.
  static constexpr Switch LongSwipe{"isLongSwipe", "LongSwipe"};
  // Space throws in the tap mode, as a tap does.
  static constexpr Switch OneSwitch{"isOneSwitch", "OneSwitch"};

  static constexpr std::array<Switch, 6> Switches{LeftHand,  ReducedMotion, ColourSafe,
                                                  SlowSweep, LongSwipe,     OneSwitch};

  static constexpr const char* TextSizeVariable = "textSizePercent";
  static constexpr const char* TextSizeKey = "TextSize";
  static constexpr std::array<int32_t, 3> TextSizes{100, 125, 150};
  static constexpr int32_t DefaultTextSize = 100;

  // What the assists change.
  static constexpr float SlowSweepFactor = 0.5f;
  static constexpr float LongSwipeSeconds = 1.2f;

  // One of the choices' variables: the player's to set, not the content's.
  static bool IsChoice(std::string_view variable) {
    for (const Switch& each : Switches) {
      if (variable == each.variable) return true;
    }
    return variable == TextSizeVariable;
  }

  static bool IsTextSize(int32_t percent) {
    for (const int32_t size : TextSizes) {
      if (size == percent) return true;
    }
    return false;
  }
};

}  // namespace hoopcraft::Constants
