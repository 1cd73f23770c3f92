/*
 * Works a wanted strength back into a pointer gesture. For checks the request, inverts the bar's
 * scaling through LengthFor, adds a turning point for short swipes and confirms that the result
 * fits the screen and the time limit. Steps then samples that path into one action per frame, and
 * Apply plays a single action. Planning only reads the bar, so a later change to its tuning does
 * not reach a plan already made.
 */
#include "input/strength_swipe.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "input/indicator_base.h"
#include "input/power_bar.h"
#include "platform/input/pointer.h"

namespace hoopcraft::Helpers {
namespace {

// A quarter of a strength unit: rounds to 0, yet leaves the swipe a positive length, which the
// bar needs to report anything.
constexpr float kZeroStrength = 0.25f;
// How far past the start threshold a short swipe first rises.
constexpr float kViaOvershoot = 1.6f;

// The edges count as on the screen, so a swipe may start or end exactly at 0 or 1.
bool OnScreen(glm::vec2 point) {
  return point.x >= 0 && point.x <= 1 && point.y >= 0 && point.y <= 1;
}

// The screen displacement of a gesture length: the bar measures start − end, negated with
// reverseDirection.
glm::vec2 ScreenOffset(const PowerBar& bar, glm::vec2 length) {
  return bar.reverseDirection ? length : -length;
}

void CheckOnScreen(const char* what, glm::vec2 point, glm::vec2 strength) {
  if (OnScreen(point)) return;
  throw std::invalid_argument(
      fmt::format("strength ({}, {}): the swipe's {} ({:.4f}, {:.4f}) lies off the screen; press "
                  "elsewhere or ask for less",
                  strength.x, strength.y, what, point.x, point.y));
}

}  // namespace

glm::vec2 StrengthSwipe::DefaultFrom(const PowerBar& bar) {
  // With the default tuning full strength needs 0.25 of the height, so either start leaves ample
  // room, 0.8 of the height, in the swipe's direction.
  return {0.5f, bar.reverseDirection ? 0.2f : 0.8f};
}

glm::vec2 StrengthSwipe::LengthFor(const PowerBar& bar, glm::vec2 strength) {
  const glm::vec2 sensitivity = bar.sensitivityVector;
  if (strength.y < 0 || strength.y > static_cast<float>(bar.maxStrength)) {
    throw std::invalid_argument(
        fmt::format("strength y {} lies outside the bar's 0 … {}", strength.y, bar.maxStrength));
  }
  // A sideways sensitivity of 0 is accepted when no sideways strength is asked for. The y
  // sensitivity must be positive, since the division below would otherwise fail or turn the swipe
  // round.
  if (sensitivity.y <= 0 || (strength.x != 0 && sensitivity.x == 0)) {
    throw std::invalid_argument(
        fmt::format("strength ({}, {}) cannot be reached with sensitivityVector ({}, {})",
                    strength.x, strength.y, sensitivity.x, sensitivity.y));
  }
  // With the default tuning, -12 gives -12 / 300 = -0.04. The test for 0 avoids dividing 0 by 0
  // when the sideways sensitivity is 0 as well.
  const float x = strength.x == 0 ? 0.0f : strength.x / (100 * sensitivity.x);
  // 64 gives 64 / 400 = 0.16 by default. A strength of 0 is planned as 0.25 / 400 = 0.000625,
  // which the bar rounds back to 0.
  const float y = std::max(strength.y, kZeroStrength) / (100 * sensitivity.y);
  return {x, y};
}

StrengthSwipe StrengthSwipe::For(const PowerBar& bar, glm::vec2 strength,
                                 std::optional<glm::vec2> from, float duration) {
  if (bar.gestureType != Abstracts::GestureType::Swipe) {
    throw std::logic_error("the power bar on '" + bar.Owner().Path() +
                           "' measures touches, not swipes");
  }
  // Written as a negation so that a duration that is not a number is refused too.
  if (!(duration > 0)) {
    throw std::invalid_argument(fmt::format("swipe duration {} s must be positive", duration));
  }
  StrengthSwipe swipe;
  swipe.duration = duration;
  swipe.from = from.value_or(DefaultFrom(bar));
  const glm::vec2 length = LengthFor(bar, strength);
  swipe.to = swipe.from + ScreenOffset(bar, length);
  const float threshold = Abstracts::IndicatorBase::kBeginSwipeThreshold;
  // The limit is 0.025 × 1.6 = 0.04, so with the default tuning strengths below 16 take the
  // detour, including some that would pass the start threshold without it.
  if (length.y < threshold * kViaOvershoot) {
    // The turning point already has the end's x, so the way back is purely vertical.
    swipe.via = swipe.from + ScreenOffset(bar, {length.x, threshold * kViaOvershoot});
  }
  // The path consists of straight legs, so when its corners lie on the screen every point between
  // them does too.
  CheckOnScreen("start", swipe.from, strength);
  if (swipe.via) CheckOnScreen("turning point", *swipe.via, strength);
  CheckOnScreen("end", swipe.to, strength);
  // A single move would go straight to the end and skip the rise, so a path with a turning point
  // gets at least two.
  if (swipe.via && swipe.MoveFrames(kFrameSeconds) < 2) swipe.duration = 2 * kFrameSeconds;
  // The default 0.15 s makes 9 moves, and with 3 further frames 12 in all, or 0.2 s at 60 frames a
  // second.
  const float pressSeconds = static_cast<float>(swipe.FrameCount()) * kFrameSeconds;
  if (bar.gestureTimeLimit > 0 && pressSeconds > bar.gestureTimeLimit) {
    throw std::invalid_argument(
        fmt::format("a swipe of {} s (with its press, rest and release frames {} s) does not fit "
                    "in the bar's {} s time limit",
                    duration, pressSeconds, bar.gestureTimeLimit));
  }
  return swipe;
}

int StrengthSwipe::MoveFrames(float frameSeconds) const {
  // Rounds to the nearest whole frame, but never below one, so even a very short duration still
  // moves the pointer.
  return std::max(1, static_cast<int>(std::lround(duration / frameSeconds)));
}

int StrengthSwipe::FrameCount(float frameSeconds) const {
  // Press, moves, the frame at rest, release.
  return MoveFrames(frameSeconds) + 3;
}

glm::vec2 StrengthSwipe::PathAt(float fraction) const {
  if (!via) return glm::mix(from, to, fraction);
  // Along the two legs at one speed.
  const float rise = glm::length(*via - from);
  const float fall = glm::length(to - *via);
  // Distance travelled so far: with a rise of 0.04 and a fall of 0.02, a fraction of 0.5 gives
  // 0.03, three quarters of the way up the first leg. The tests below keep a leg of no length from
  // dividing by 0.
  const float at = fraction * (rise + fall);
  if (at <= rise) return glm::mix(from, *via, rise > 0 ? at / rise : 1.0f);
  return glm::mix(*via, to, fall > 0 ? (at - rise) / fall : 1.0f);
}

std::vector<StrengthSwipe::Step> StrengthSwipe::Steps(float frameSeconds) const {
  const int moves = MoveFrames(frameSeconds);
  std::vector<Step> steps;
  steps.reserve(static_cast<size_t>(moves) + 3);
  steps.push_back({Action::Press, from});
  // Counting starts at 1 because the press already stands at `from`. The last move uses `to`
  // itself, so interpolation error cannot shift the final strength.
  for (int i = 1; i <= moves; ++i) {
    const float fraction = i == moves ? 1.0f : static_cast<float>(i) / static_cast<float>(moves);
    steps.push_back({Action::Move, i == moves ? to : PathAt(fraction)});
  }
  steps.push_back({Action::Hold, to});
  steps.push_back({Action::Release, to});
  return steps;
}

void StrengthSwipe::Apply(platform::Pointer& pointer, const Step& step) {
  switch (step.action) {
    case Action::Press:
      pointer.ScriptPress(pointer.FromViewport(step.viewport));
      break;
    case Action::Move:
      pointer.ScriptMove(pointer.FromViewport(step.viewport));
      break;
    // Sends nothing: the pointer stays where the last move left it while the frame passes.
    case Action::Hold:
      break;
    case Action::Release:
      pointer.ScriptRelease();
      break;
  }
}

}  // namespace hoopcraft::Helpers
