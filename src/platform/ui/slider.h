#pragma once

#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace hoopcraft::platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, set by pressing and dragging along the slider's
// rectangle. A change raises onValueChanged. The descendants named by `fillPath` and
// `handlePath` (when present) are re-anchored to show the value: the fill spans from the
// start to the value, the handle sits at it.
class Slider : public ComponentOf<Slider, Selectable> {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  std::string fillPath = "Fill";
  std::string handlePath = "Handle";
  UiEvent<float> onValueChanged;

  float Value() const { return _value; }
  // Kept within the range (and whole with wholeNumbers); raises onValueChanged on a change.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0…1 along the range.
  float NormalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  void OnActivate() override { ShowValue(); }

 protected:
  void OnPress(const UiPointer& pointer) override { Follow(pointer); }
  void OnDrag(const UiPointer& pointer) override { Follow(pointer); }
  void OnTap() override {}

 private:
  float Clean(float value) const;
  void Follow(const UiPointer& pointer);
  void ShowValue();

  float _value = 0;
};

}  // namespace hoopcraft::platform
