/*
 * Shows the owner's children for the length of a gesture and forwards its start, progress and end
 * to the wired channels. The value computed on each progress report is kept, and the end report
 * sends it again. Handlers are attached on load and detached on destruction.
 */
#include "input/swiper.h"

#include <stdexcept>
#include <vector>

#include "core/percentage.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {

void Swiper::OnLoad() {
  // Only these two are required; onGestureEnd may be null and is tested where it is raised.
  if (!onGestureStart || !onGesturing) {
    throw std::logic_error("Swiper on '" + Owner().Path() +
                           "' needs its onGestureStart and onGesturing channels");
  }
  OnGestureStartEvent.Register(this, &Swiper::HandleOnGestureStartEvent);
  OnGesturingEvent.Register(this, &Swiper::HandleOnGesturingEvent);
  OnGestureEndEvent.Register(this, &Swiper::HandleOnGestureEndEvent);
}

void Swiper::OnDestroy() {
  OnGestureStartEvent.Unregister(this, &Swiper::HandleOnGestureStartEvent);
  OnGesturingEvent.Unregister(this, &Swiper::HandleOnGesturingEvent);
  OnGestureEndEvent.Unregister(this, &Swiper::HandleOnGestureEndEvent);
  IndicatorBase::OnDestroy();
}

void Swiper::HandleOnGestureStartEvent(const glm::vec3& /*from*/, const glm::vec3& /*to*/) {
  SetChildrenActive(true);
  onGestureStart->Raise();
}

void Swiper::HandleOnGesturingEvent(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec2 length(to - from);
  // A height of 0.125 becomes 12.5 and is rounded to 12, while x stays a fraction.
  _indicatorValue = {length.x, static_cast<float>(RoundHalfToEven(length.y * 100))};
  onGesturing->Raise(_indicatorValue);
}

void Swiper::HandleOnGestureEndEvent(const glm::vec3& /*from*/, const glm::vec3& /*to*/) {
  SetChildrenActive(false);
  // The value is not cleared between gestures, so an end with no progress report before it repeats
  // the previous gesture's value.
  if (onGestureEnd) onGestureEnd->Raise(_indicatorValue);
}

void Swiper::SetChildrenActive(bool active) {
  // A child's own callbacks run inside SetActive; take the list first so that nothing they do
  // to the children can upset the loop.
  std::vector<platform::ObjectRef> children;
  for (const auto& child : Owner().Children()) children.push_back(child->Ref());
  for (const platform::ObjectRef& child : children) {
    // A callback run for an earlier child may have destroyed this one, so each reference is tested
    // just before use.
    if (child) child->SetActive(active);
  }
}

}  // namespace hoopcraft
