#include "input/indicator_base.h"

#include "platform/app/engine.h"
#include "platform/input/pointer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_input.h"

namespace hoopcraft::Abstracts {
namespace {

// The earliest a one-shot timer can be due: it fires in the next frame's timer phase.
constexpr double kOneTick = 1e-7;

}  // namespace

IndicatorBase::IndicatorBase(const IndicatorBase& other)
    : platform::Component(other),
      gestureType(other.gestureType),
      indicatorPosition(other.indicatorPosition),
      reverseDirection(other.reverseDirection),
      onGestureStart(other.onGestureStart),
      onGesturing(other.onGesturing),
      onGestureEnd(other.onGestureEnd) {}

void IndicatorBase::OnUpdate() {
  const auto* pointer = GetEngine().Service<platform::Pointer>();
  if (pointer == nullptr) return;
  // What the previous frame measured is reported now, so that a gesture's first report always
  // follows its start by a frame and its end reports the last positive length.
  if (IsSet(_isGesturing)) {
    if (pointer->Held()) OnGesturingEvent.Raise(_gestureFrom, _gestureTo);
    if (pointer->WentUp()) EndGesture();
  }
  CalculateGestures(*pointer);
}

void IndicatorBase::OnDestroy() {
  _touchEndTimerSubscriber.Dispose();
}

void IndicatorBase::ForceGestureEnd() {
  if (IsSet(_isGestureStarted)) EndGesture();
}

void IndicatorBase::EndGesture() {
  _isGesturing = 0;
  _isGestureStarted = kClear;
  _isGesturePreStared = kClear;
  OnGestureEndEvent.Raise(_gestureFrom, _gestureTo);
}

void IndicatorBase::CalculateGestures(const platform::Pointer& pointer) {
  if (pointer.WentDown()) HandlePress(pointer);
  if (pointer.Held() && IsSet(_isGesturePreStared) && !IsSet(_isGestureStarted)) {
    CheckPreStart(pointer);
  }
  if (!pointer.Held() || !IsSet(_isGestureStarted)) return;
  if (gestureType == GestureType::Swipe) {
    MeasureSwipe(pointer);
  } else {
    GrowTouch();
  }
  ReportLength();
}

void IndicatorBase::HandlePress(const platform::Pointer& pointer) {
  if (UiTookThisPress()) {
    // Also forgets a press that never became a gesture: its start point must not be measured
    // against this one's drag.
    _isGesturePreStared = kClear;
    return;
  }
  _mouseStart = ViewportPoint(pointer);
  _isGesturePreStared = kSet;
  _gestureLength = glm::vec3(0);
}

void IndicatorBase::CheckPreStart(const platform::Pointer& pointer) {
  if (gestureType == GestureType::Swipe) {
    MeasureSwipe(pointer);
    if (_gestureLength.y >= kBeginSwipeThreshold) _isGestureStarted = kSet;
  } else if (_mouseStart.y <= kTouchTopLimit) {
    _isGestureStarted = kSet;
  }
}

void IndicatorBase::MeasureSwipe(const platform::Pointer& pointer) {
  _mouseEnd = ViewportPoint(pointer);
  const float sign = reverseDirection ? -1.0f : 1.0f;
  _gestureLength = (_mouseStart - _mouseEnd) * sign;
}

void IndicatorBase::GrowTouch() {
  _gestureLength.y += GetEngine().Time().DeltaTime();
  if (_gestureLength.y < kTouchLongestSeconds || _touchEndDue) return;
  _touchEndDue = true;
  _touchEndTimerSubscriber = GetEngine().Timers().After(kOneTick, [this] {
    _touchEndDue = false;
    ForceGestureEnd();
  });
}

void IndicatorBase::ReportLength() {
  // A swipe pulled back past its start keeps the last points it had.
  if (!(_gestureLength.y > 0)) return;
  if (!IsSet(_isGesturing)) OnGestureStartEvent.Raise(glm::vec3(0), glm::vec3(0));
  _isGesturing = kSet;
  _gestureFrom = GetTransform().Position() + indicatorPosition;
  _gestureTo = _gestureFrom + _gestureLength;
}

glm::vec3 IndicatorBase::ViewportPoint(const platform::Pointer& pointer) const {
  return glm::vec3(pointer.ViewportPosition(), 0);
}

bool IndicatorBase::UiTookThisPress() const {
  const auto* ui = GetEngine().Service<platform::UiInput>();
  return ui != nullptr && ui->PressTakenThisFrame();
}

}  // namespace hoopcraft::Abstracts
