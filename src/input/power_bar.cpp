/*
 * Turns gesture reports into a fill level and a rounded strength, and passes them on through the
 * wired channels. Loading checks the channels, registers the gesture handlers and finds the child
 * parts, so the later handlers use those pointers without testing them. Gesture handlers stay
 * registered from load to destruction, while the ball, throw and required-strength observers last
 * only while the bar is active. Three subscriptions hold the delayed work: the swipe limit, the
 * delay before hiding and the running fade.
 */
#include "input/power_bar.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/percentage.h"
#include "platform/app/engine.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace hoopcraft {

using Abstracts::GestureType;

// ---- Life ----------------------------------------------------------------------------------

void PowerBar::OnLoad() {
  // Comes before any registration, so a bar with a missing channel throws before its handlers are
  // attached.
  CheckWiring();
  OnGestureStartEvent.Register(this, &PowerBar::HandleOnGestureStartEvent);
  OnGesturingEvent.Register(this, &PowerBar::HandleOnGesturingEvent);
  OnGestureEndEvent.Register(this, &PowerBar::HandleOnGestureEndEvent);
  FindLayout();
}

void PowerBar::OnActivate() {
  // Places the marker from the value already there; the observer made below handles the changes
  // that follow.
  HandleRequiredShootingPercentageChanged(requiredShootingPercentage->Value());
  _powerBarBody->SetFillAmount(0);
  UntilDeactivated(requiredShootingPercentage->Observe(
      [this](float percentage) { HandleRequiredShootingPercentageChanged(percentage); }));
  UntilDeactivated(
      onBallCreated->Observe([this](platform::GameObject* ball) { HandleOnBallCreated(ball); }));
  UntilDeactivated(onShoot->Observe([this](platform::GameObject* ball) { HandleOnShoot(ball); }));
}

void PowerBar::OnDeactivate() {
  // The time limit of a swipe in progress keeps running: the swipe still ends on time.
  _hideTimerSubscriber.Dispose();
}

void PowerBar::OnDestroy() {
  OnGestureStartEvent.Unregister(this, &PowerBar::HandleOnGestureStartEvent);
  OnGesturingEvent.Unregister(this, &PowerBar::HandleOnGesturingEvent);
  OnGestureEndEvent.Unregister(this, &PowerBar::HandleOnGestureEndEvent);
  _gestureTimerSubscriber.Dispose();
  _hideTimerSubscriber.Dispose();
  _fadeTweener.Dispose();
  // This override hides the base's version, so the base's own teardown runs only because it is
  // called here, after the bar's handlers are gone.
  IndicatorBase::OnDestroy();
}

void PowerBar::CheckWiring() const {
  // Each test overwrites the last, so with several channels missing the message names the one
  // tested last. onGestureEnd and isLongSwipe are left out because the code that uses them accepts
  // null.
  const char* missing = nullptr;
  if (!onGestureStart) missing = "onGestureStart";
  if (!onGesturing) missing = "onGesturing";
  if (!requiredShootingPercentage) missing = "requiredShootingPercentage";
  if (!onBallCreated) missing = "onBallCreated";
  if (!onShoot) missing = "onShoot";
  if (missing) {
    throw std::logic_error("PowerBar on '" + Owner().Path() + "' has no " + missing + " asset");
  }
}

void PowerBar::FindLayout() {
  const std::string where = "PowerBar on '" + Owner().Path() + "'";
  platform::GameObject* body = Owner().FindChild("body");
  _powerBarBody = body ? body->GetComponent<platform::Image>() : nullptr;
  if (!_powerBarBody) throw std::logic_error(where + " needs a child \"body\" with an Image");
  platform::GameObject* limit = Owner().FindChild("limit");
  _limit = limit ? limit->GetComponent<platform::RectTransform>() : nullptr;
  if (!_limit) throw std::logic_error(where + " needs a child \"limit\" with a RectTransform");
  _canvasGroup = Owner().GetComponent<platform::CanvasGroup>();
  if (!_canvasGroup) throw std::logic_error(where + " needs a CanvasGroup of its own");

  const auto* bodyRect = body->GetComponent<platform::RectTransform>();
  if (!bodyRect) throw std::logic_error(where + ": its \"body\" needs a RectTransform");
  // Laid out when the bar sits in a canvas (a body that stretches with the bar has a size
  // only there); otherwise the body's own size.
  const float laidOut = bodyRect->CanvasRect().Height();
  // A body 59.7 units high gives 58.7 here, the marker's height at 100 percent.
  _limitItemMaxY = (laidOut > 0 ? laidOut : bodyRect->sizeDelta.y) - 1;
}

// ---- Gestures ------------------------------------------------------------------------------

void PowerBar::HandleOnGestureStartEvent(const glm::vec3& /*from*/, const glm::vec3& /*to*/) {
  _powerBarBody->SetFillAmount(0);
  onGestureStart->Raise();
  const float limit = GestureTimeLimit();
  // Only swipes with a positive limit get a timer. Its callback goes through ForceGestureEnd
  // rather than raising the end channel directly.
  if (gestureType == GestureType::Swipe && limit > 0) {
    _gestureTimerSubscriber = GetEngine().Timers().After(limit, [this] { ForceGestureEnd(); });
  }
}

float PowerBar::GestureTimeLimit() const {
  // A null isLongSwipe counts as off. The choice is made once, at the gesture's start, so
  // switching the assist during a swipe leaves the running limit as it was.
  return isLongSwipe != nullptr && isLongSwipe->Value() ? longGestureTimeLimit : gestureTimeLimit;
}

void PowerBar::HandleOnGesturingEvent(const glm::vec3& from, const glm::vec3& to) {
  // The conversion to two components drops z. Fill and payload come from the same length on
  // different scales: with the default swipe tuning, a dy of 0.16 fills the bar to 0.64 and raises
  // 64.
  const glm::vec2 length(to - from);
  _powerBarBody->SetFillAmount(RawStrength(length).y);
  _indicatorValue = StrengthFor(length);
  onGesturing->Raise(_indicatorValue);
}

void PowerBar::HandleOnGestureEndEvent(const glm::vec3& /*from*/, const glm::vec3& /*to*/) {
  // Stops the limit before listeners hear of the end, so the timer cannot fire for a gesture that
  // is already over.
  _gestureTimerSubscriber.Dispose();
  // Not reset between gestures: an end with no gesturing report before it carries the value of
  // the gesture before.
  if (onGestureEnd) onGestureEnd->Raise(_indicatorValue);
}

glm::vec2 PowerBar::RawStrength(glm::vec2 length) const {
  // For a touch, length.y is the time held: 0.3 s at the default sensitivity of 2 gives 0.6,
  // raised as 60. A long hold can pass 1.
  if (gestureType == GestureType::Touch) return {length.x, sensitivity * length.y};
  const float ceiling = static_cast<float>(maxStrength) / 100.0f;
  // Only y is clamped; x keeps its sign and has no bound. With the defaults a dy of 0.3 gives 1.2
  // and is cut to 1, while a dy of -0.1 gives -0.4 and is raised to 0.
  return {sensitivityVector.x * length.x,
          std::max(0.0f, std::min(ceiling, sensitivityVector.y * length.y))};
}

glm::vec2 PowerBar::StrengthFor(glm::vec2 length) const {
  const glm::vec2 raw = RawStrength(length);
  // Halves go to the even neighbour: a raw 0.125 becomes 12.5 and then 12, while 0.375 becomes
  // 37.5 and then 38.
  return {static_cast<float>(RoundHalfToEven(raw.x * 100)),
          static_cast<float>(RoundHalfToEven(raw.y * 100))};
}

// ---- The marker and the fades --------------------------------------------------------------

void PowerBar::HandleRequiredShootingPercentageChanged(float percentage) {
  // At 50 percent with a top of 58.7 the marker stands at 29.35. The percentage is not clamped, so
  // one above 100 puts the marker higher than the top.
  _limit->anchoredPosition = {0, percentage / 100 * _limitItemMaxY};
}

void PowerBar::HandleOnBallCreated(platform::GameObject* /*ball*/) {
  _powerBarBody->SetFillAmount(0);
  // The bar now belongs to the new ball: a fade-out still due from the last throw would hide
  // it while the ball waits.
  _hideTimerSubscriber.Dispose();
  FadeTo(1);
}

void PowerBar::HandleOnShoot(platform::GameObject* /*ball*/) {
  if (hideAfterShootInSeconds > 0) {
    // Keeping the subscription lets a new ball or a deactivation cancel the fade before it starts.
    _hideTimerSubscriber =
        GetEngine().Timers().After(hideAfterShootInSeconds, [this] { FadeTo(0); });
  } else {
    FadeTo(0);
  }
}

void PowerBar::FadeTo(float alpha) {
  auto* tweens = GetEngine().Service<platform::TweenService>();
  if (!tweens) {
    // With no tween service the bar still appears and disappears, only without the gradual change.
    _canvasGroup->alpha = alpha;
    return;
  }
  platform::CanvasGroup* group = _canvasGroup;
  // The tween starts from whatever alpha the group has now, so a fade-in that interrupts a
  // fade-out carries on from the half-faded value without a jump.
  _fadeTweener = tweens
                     ->To<float>(
                         Owner(), [group] { return group->alpha; },
                         [group](float value) { group->alpha = value; }, alpha, kFadeSeconds)
                     .KillOnDispose();
}

}  // namespace hoopcraft
