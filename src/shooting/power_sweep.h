#pragma once

#include <optional>

namespace hoopcraft::Helpers {

// The tap mode's sweeping power: it runs between its bounds at 20 × sensitivity percent a
// second, turning at each end. A sweep is made afresh (upwards) at every change of game state.
// The tap shooter advances it once a frame; the automation console and the bot run a copy
// forward to learn when it will pass a power.
class PowerSweep {
 public:
  // Percent per second at sensitivity 1.
  static constexpr float kPercentPerSecond = 20;

  struct Arrival {
    // Frames to run before the frame in which a tap throws with the power nearest the one
    // asked for (0: a tap in the next frame).
    int frames = 0;
    // The same, unrounded: where between two frames the sweep passes the power exactly
    // (below 0 when it passed it less than half a frame ago).
    double exactFrames = 0;
  };

  float Direction() const { return _direction; }

  // One frame of the sweep from `power`: the new power, kept within the bounds; the direction
  // turns once the power reaches an end.
  float Advance(float power, float sensitivity, float deltaTime);

  // When a sweep in this state, now at `power`, first passes `target`, in frames of
  // `frameSeconds`; nothing when it never does (a target outside the bounds, or no movement).
  std::optional<Arrival> Reach(float power, float target, float sensitivity,
                               float frameSeconds) const;

 private:
  float _direction = 1;
  float _lowerBound = 0;
  float _upperBound = 100;
};

}  // namespace hoopcraft::Helpers
