/*
 * Turns tween progress into a blend with one closed formula per curve. Evaluate answers the two
 * ends itself and passes only progress strictly between 0 and 1 through the switch to the curve
 * helpers. Power and back curves get their Out form by mirroring the In form, 1 - f(1 - t);
 * elastic and bounce go the other way. In-out curves join two half-height halves at 0.5. Nothing
 * here keeps state.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hoopcraft::platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the back curves: about 10 % past the end.
constexpr float kBackOvershoot = 1.70158f;
// Each half of the in-out curve is drawn at half height, which would halve the overshoot; this
// larger constant, about 2.59, keeps it near 10 %.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

float Power(float t, int exponent) {
  float result = 1;
  for (int i = 0; i < exponent; ++i) result *= t;
  return result;
}

float InPower(float t, int exponent) {
  return Power(t, exponent);
}
float OutPower(float t, int exponent) {
  return 1 - Power(1 - t, exponent);
}
// Both halves meet at 0.5. With exponent 3, t = 0.25 gives 0.5³ / 2 = 0.0625 and t = 0.75 gives 1
// - 0.0625 = 0.9375.
float InOutPower(float t, int exponent) {
  if (t < 0.5f) return Power(2 * t, exponent) / 2;
  return 1 - Power(2 - 2 * t, exponent) / 2;
}

float InExpo(float t) {
  // The formula alone leaves 2^-10, about 0.001, at t = 0, so the start is pinned.
  return t <= 0 ? 0 : std::exp2(10 * t - 10);
}
float OutExpo(float t) {
  return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
}
float InOutExpo(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
}

float InCirc(float t) {
  // The root needs t within -1 … 1; beyond that it yields NaN.
  return 1 - std::sqrt(1 - t * t);
}
float OutCirc(float t) {
  return std::sqrt(1 - (t - 1) * (t - 1));
}
float InOutCirc(float t) {
  if (t < 0.5f) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
  return (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
}

float InBack(float t) {
  return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
}
float OutBack(float t) {
  return 1 - InBack(1 - t);
}
float InOutBack(float t) {
  constexpr float c = kBackInOutOvershoot;
  if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
  // u runs from -1 to 0 over the second half; at u = -1 the result is (-1 + 2) / 2 = 0.5, where
  // the first half ends.
  const float u = 2 * t - 2;
  return (u * u * ((c + 1) * u + c) + 2) / 2;
}

// A third of a period per tenth of the curve: three swings, shrinking by 2^-10 over the curve.
float OutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // The 0.75 shift puts the sine at -90° for t = 0, so the curve leaves from -1 + 1 = 0 without a
  // jump.
  constexpr float frequency = 2 * kPi / 3;
  return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * frequency) + 1;
}
float InElastic(float t) {
  return 1 - OutElastic(1 - t);
}
float InOutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float frequency = 2 * kPi / 4.5f;
  // At t = 0.5 the angle is -1.125 * 80° = -90°, so wave is -1 and both branches give 0.5.
  const float wave = std::sin((20 * t - 11.125f) * frequency);
  if (t < 0.5f) return -std::exp2(20 * t - 10) * wave / 2;
  return std::exp2(10 - 20 * t) * wave / 2 + 1;
}

// Four parabolic hops, each a quarter as high as the one before.
float OutBounce(float t) {
  // k is width squared, so the first parabola reaches exactly 1 at t = 1 / width. Change one and
  // the other must follow.
  constexpr float k = 7.5625f;
  constexpr float width = 2.75f;
  if (t < 1 / width) return k * t * t;
  if (t < 2 / width) {
    // Measures t from the middle of the hop, where the curve dips to 0.75; at both edges 0.25 is
    // added back to reach 1.
    t -= 1.5f / width;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / width) {
    t -= 2.25f / width;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / width;
  return k * t * t + 0.984375f;
}
float InBounce(float t) {
  return 1 - OutBounce(1 - t);
}
float InOutBounce(float t) {
  return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
}

float EvaluateClamped(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return (1 - std::cos(t * kPi)) / 2;
    case Ease::InExpo:
      return InExpo(t);
    case Ease::OutExpo:
      return OutExpo(t);
    case Ease::InOutExpo:
      return InOutExpo(t);
    case Ease::InCirc:
      return InCirc(t);
    case Ease::OutCirc:
      return OutCirc(t);
    case Ease::InOutCirc:
      return InOutCirc(t);
    case Ease::InBack:
      return InBack(t);
    case Ease::OutBack:
      return OutBack(t);
    case Ease::InOutBack:
      return InOutBack(t);
    case Ease::InElastic:
      return InElastic(t);
    case Ease::OutElastic:
      return OutElastic(t);
    case Ease::InOutElastic:
      return InOutElastic(t);
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOutBounce(t);
  }
  // Reached only by a value outside the enum, which then moves linearly.
  return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // The ends are exact for every curve, so that a finished tween lands on its end value.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return EvaluateClamped(ease, t);
}

std::string_view EaseName(Ease ease) {
  // Indexed by the enum's value, so the order must match the declaration of Ease.
  static constexpr std::string_view kNames[] = {
      "Linear",     "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",  "OutCubic",
      "InOutCubic", "InQuart",   "OutQuart",   "InOutQuart",   "InQuint",  "OutQuint",
      "InOutQuint", "InSine",    "OutSine",    "InOutSine",    "InExpo",   "OutExpo",
      "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
      "InOutBack",  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
      "InOutBounce"};
  const auto index = static_cast<size_t>(ease);
  return index < std::size(kNames) ? kNames[index] : "Unknown";
}

}  // namespace hoopcraft::platform
