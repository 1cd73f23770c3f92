#pragma once

#include <functional>

#include "platform/tween/property_tween.h"

namespace hoopcraft::platform {

// A tween of any value reached through a getter and a setter (a group's alpha, a colour, a
// float), so that the tweens need not know the classes they animate. T is float or a glm vector.
template <class T>
class ValueTween final : public PropertyTween {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, double duration)
      : PropertyTween(duration),
        _getter(std::move(getter)),
        _setter(std::move(setter)),
        _start(end),
        _end(end) {}

 protected:
  void Capture() override { _start = _getter(); }
  void Show(float blend) override { _setter(_start + (_end - _start) * blend); }

 private:
  std::function<T()> _getter;
  std::function<void(T)> _setter;
  T _start;
  T _end;
};

}  // namespace hoopcraft::platform
