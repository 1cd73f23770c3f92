/*
 * Turns pointer positions into a value and the value into anchors for the fill and handle. A press
 * or drag goes through Follow, which converts the position to a 0…1 fraction and ends in SetValue.
 * Values are cleaned before they are stored, and the visuals are updated before listeners hear of
 * the change.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace hoopcraft::platform {

float Slider::Clean(float value) const {
  // The bounds are sorted because clamp needs low <= high, while minValue may be the larger.
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  if (std::isnan(value)) value = low;
  value = std::clamp(value, low, high);
  return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
  const float cleaned = Clean(value);
  // Compared after cleaning, so a drag that rounds to the same whole number raises nothing.
  if (cleaned == _value) return;
  SetValueWithoutNotify(cleaned);
  onValueChanged.Raise(_value);
}

void Slider::SetValueWithoutNotify(float value) {
  _value = Clean(value);
  ShowValue();
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // Also works with swapped bounds, as both signs flip: from 10 to 0, a value of 7.5 gives -2.5 /
  // -10 = 0.25. The clamp covers bounds changed after the value was stored.
  return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Follow(const UiPointer& pointer) {
  const bool vertical =
      direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  const float length = pointer.layout.size[axis];
  // A rectangle with no length has no fraction to offer, so the value stays.
  if (length <= 0) return;
  float t = std::clamp((pointer.local[axis] - pointer.layout.min[axis]) / length, 0.0f, 1.0f);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
    t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::ShowValue() {
  const float t = NormalizedValue();
  const bool vertical =
      direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  const float at = reversed ? 1 - t : t;
  if (GameObject* fill = fillPath.empty() ? nullptr : Owner().FindChild(fillPath)) {
    if (auto* rect = fill->GetComponent<RectTransform>()) {
      // Both anchors are reset first so that nothing remains from another direction. RightToLeft
      // at t = 0.25 then moves the lower anchor to 0.75, and the fill covers the right quarter.
      rect->anchorMin = {0, 0};
      rect->anchorMax = {1, 1};
      if (reversed) {
        rect->anchorMin[axis] = at;
      } else {
        rect->anchorMax[axis] = at;
      }
    }
  }
  if (GameObject* handle = handlePath.empty() ? nullptr : Owner().FindChild(handlePath)) {
    if (auto* rect = handle->GetComponent<RectTransform>()) {
      // Across the slider's axis the handle stays centred.
      glm::vec2 anchor(0.5f);
      anchor[axis] = at;
      rect->anchorMin = rect->anchorMax = anchor;
    }
  }
}

}  // namespace hoopcraft::platform
