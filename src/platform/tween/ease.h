#pragma once

#include <string_view>

namespace hoopcraft::platform {

// Easing curves: how a tween's progress (0 … 1 in time) maps to its blend between the start and
// the end value. Every curve gives 0 at 0 and 1 at 1; the back and elastic curves leave 0 … 1 in
// between (overshoot), the others stay inside it.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The curve of a tween that asks for none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The blend for progress `t`; t is clamped to 0 … 1. A pure function.
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);

}  // namespace hoopcraft::platform
