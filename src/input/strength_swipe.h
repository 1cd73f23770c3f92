#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace hoopcraft {
class PowerBar;
}

namespace hoopcraft::platform {
class Pointer;
}

namespace hoopcraft::Helpers {

// The swipe that makes a PowerBar report a chosen strength on its gesture-end channel: for the
// bot, the automation console and tests, which play it through the scripted pointer one step
// per frame.
//
//   auto swipe = StrengthSwipe::For(bar, {-12, 64});
//   for (const auto& step : swipe.Steps()) { StrengthSwipe::Apply(pointer, step); StepFrame(); }
//
// The mapping it inverts (PowerBar): strength = round(100 × sensitivityVector × d), y kept
// within 0 … maxStrength, with d the swipe's displacement in viewport units (x across the
// screen's width, y along its height, counted upward with reverseDirection and downward
// without). So d = strength / (100 × sensitivityVector): with the defaults 64 forward is 0.16
// of the screen's height, and −12 sideways 0.04 of its width to the left. Viewport units make
// it independent of the screen's size; Apply converts them to the pointer's pixels, unrounded
// (rounding to whole pixels moves the strength by up to 50 × sensitivityVector / screen size).
//
// What the bar's timing asks of the swipe, and the plan keeps to:
//  - the strength on release is the one reported a frame after the pointer stopped, so the
//    pointer rests at `to` one frame before it is released;
//  - a swipe starts only once it has risen kBeginSwipeThreshold (0.025 of the height, strength
//    10 with the defaults): for less, the pointer first rises past that (`via`) and comes back;
//  - the whole press must fit inside the bar's gestureTimeLimit, or the bar ends it early.
struct StrengthSwipe {
  enum class Action { Press, Move, Hold, Release };
  // One frame's pointer action, at a viewport point (0…1, y up).
  struct Step {
    Action action;
    glm::vec2 viewport;
  };

  static constexpr float kDefaultDuration = 0.15f;
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  glm::vec2 from{0};
  glm::vec2 to{0};
  // Only for strengths too small to start a swipe: the point it rises to before coming back.
  std::optional<glm::vec2> via;
  // Seconds the pointer travels from `from` to `to`.
  float duration = kDefaultDuration;

  // The plan for `strength` on `bar` (a Swipe-mode bar, with its current tuning), pressed at
  // `from` (default: DefaultFrom). Throws std::invalid_argument, naming the value, when the bar
  // cannot report that strength (y outside 0 … maxStrength, or a sensitivity of 0), when the
  // swipe would leave the screen, or when the duration is not positive or too long for the
  // bar's time limit; std::logic_error for a Touch-mode bar.
  static StrengthSwipe For(const PowerBar& bar, glm::vec2 strength,
                           std::optional<glm::vec2> from = std::nullopt,
                           float duration = kDefaultDuration);
  // The middle of the screen's width, a fifth of its height from the edge the swipe leaves.
  static glm::vec2 DefaultFrom(const PowerBar& bar);
  // The gesture length (viewport units, in the bar's own sign) that reports `strength`.
  static glm::vec2 LengthFor(const PowerBar& bar, glm::vec2 strength);

  // Press at `from`, one move per frame along the path (through `via` when there is one), a
  // frame at rest at `to`, then the release.
  std::vector<Step> Steps(float frameSeconds = kFrameSeconds) const;
  // Frames from the press to the release, both included.
  int FrameCount(float frameSeconds = kFrameSeconds) const;

  // Hands one step to the scripted pointer; it takes effect in the next frame.
  static void Apply(platform::Pointer& pointer, const Step& step);

 private:
  int MoveFrames(float frameSeconds) const;
  glm::vec2 PathAt(float fraction) const;
};

}  // namespace hoopcraft::Helpers
