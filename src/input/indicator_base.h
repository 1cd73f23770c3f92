#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/signal.h"
#include "platform/shared/subscription.h"

namespace hoopcraft::platform {
class Pointer;
}

namespace hoopcraft::Abstracts {

// How a press becomes a gesture and how the gesture is measured.
enum class GestureType : int32_t {
  // The press must first travel a little upward (downward without reverseDirection); its
  // length is the pointer's displacement from where it went down.
  Swipe = 0,
  // The press starts a gesture at once unless it lies in the top fifth of the screen; its
  // length is the time held, and it ends by itself after a second.
  Touch = 1,
};

// The three notifications an indicator gives its concrete class: (from, to), where to − from
// is the gesture's length (viewport units for a swipe, (0, seconds, 0) for a touch).
using GestureEventHandler = platform::Signal<const glm::vec3& /*from*/, const glm::vec3& /*to*/>;

// The base of the on-screen shot indicators. Each frame it is active it reads the primary
// pointer, decides when a press becomes a gesture, and reports gesture start, gesturing (every
// frame the gesture goes on) and gesture end through the three notifications. The concrete
// indicator turns those into the shot strength and raises the three gesture channels.
//
// Timing the concrete indicators rely on:
//  - the start notification carries two zero vectors and comes in the frame the gesture starts,
//    with no gesturing notification in that frame;
//  - each gesturing notification carries the points measured in the frame before;
//  - the end notification carries the points of the last frame whose length was positive.
//
// Positions are read in viewport units (0…1 across the screen, y up). The main camera covers
// the whole screen, so its viewport is the pointer's own normalised screen: reading it there
// keeps gestures working in scenes (and at moments) without a camera, and in the same units the
// scripted pointer is driven in.
//
// Presses the UI takes: a press that lands on a control or a graphic that stops presses
// (platform::UiInput::PressTakenThisFrame) never becomes a gesture, however far it is dragged,
// and it also forgets an earlier press that never became one. So a tap on a button cannot throw
// the ball, and neither can a drag that starts on one.
class IndicatorBase : public platform::Component {
 public:
  // Flags are 32-bit: −1 clear at first, 1 set, 0 or below counts as clear.
  static constexpr int32_t kClear = -1;
  static constexpr int32_t kSet = 1;
  static constexpr float kBeginSwipeThreshold = 0.025f;
  // Touch presses above this viewport height are left alone.
  static constexpr float kTouchTopLimit = 0.8f;
  static constexpr float kTouchLongestSeconds = 1.0f;

  IndicatorBase() = default;
  // A copy keeps the editor fields and starts with no subscribers and no gesture.
  IndicatorBase(const IndicatorBase& other);

  GestureType gestureType = GestureType::Swipe;
  // Added to the object's world position to form the reported `from` point.
  glm::vec3 indicatorPosition{0};
  // Measures the displacement the other way round: set, an upward swipe counts positive.
  bool reverseDirection = false;
  platform::EventChannel<void>* onGestureStart = nullptr;
  platform::EventChannel<glm::vec2>* onGesturing = nullptr;
  // May be left empty: the end is then dropped.
  platform::EventChannel<glm::vec2>* onGestureEnd = nullptr;

  GestureEventHandler OnGestureStartEvent;
  GestureEventHandler OnGesturingEvent;
  GestureEventHandler OnGestureEndEvent;

  void OnUpdate() override;
  // Concrete indicators that override it call this one too.
  void OnDestroy() override;

  // Ends a gesture that has started (the notification says where it got to); otherwise does
  // nothing. The pointer must then be lifted before a new gesture can begin.
  void ForceGestureEnd();

  // The flags and points, for tests and the automation console.
  int32_t IsGesturing() const { return _isGesturing; }
  int32_t IsGestureStarted() const { return _isGestureStarted; }
  int32_t IsGesturePreStarted() const { return _isGesturePreStared; }
  glm::vec3 GestureFrom() const { return _gestureFrom; }
  glm::vec3 GestureTo() const { return _gestureTo; }
  glm::vec3 GestureLength() const { return _gestureLength; }

 protected:
  static bool IsSet(int32_t flag) { return flag > 0; }

  // One frame's measurement (after the previous frame's state has been reported).
  void CalculateGestures(const platform::Pointer& pointer);
  // Clears the flags and notifies the end; callers check that a gesture is in progress.
  void EndGesture();

 private:
  glm::vec3 ViewportPoint(const platform::Pointer& pointer) const;
  bool UiTookThisPress() const;
  void HandlePress(const platform::Pointer& pointer);
  void CheckPreStart(const platform::Pointer& pointer);
  void MeasureSwipe(const platform::Pointer& pointer);
  void GrowTouch();
  void ReportLength();

  glm::vec3 _mouseStart{0};
  glm::vec3 _mouseEnd{0};
  int32_t _isGesturing = kClear;
  int32_t _isGestureStarted = kClear;
  int32_t _isGesturePreStared = kClear;
  glm::vec3 _gestureFrom{0};
  glm::vec3 _gestureTo{0};
  glm::vec3 _gestureLength{0};
  // The touch gesture's end, due one tick after its length reaches a second. One is enough:
  // while it is due no other is started, and it ends the gesture in the next timer phase.
  platform::Subscription _touchEndTimerSubscriber;
  bool _touchEndDue = false;
};

}  // namespace hoopcraft::Abstracts
