/*
 * Works out how to throw the waiting ball by asking the active Shooter for the exact strength and
 * turning it into a swipe on the power bar. Nothing is cached: each call looks up the shooter, and
 * Aim the bar too, so the answer fits the present scene.
 */
#include "app/swipe_shot_advisor.h"

#include <algorithm>

#include "core/percentage.h"
#include "input/power_bar.h"
#include "input/strength_swipe.h"
#include "shooting/shooter.h"

namespace hoopcraft {

PowerBar* SwipeShotAdvisor::FindPowerBar(const platform::Engine& engine) {
  for (const auto& root : engine.Roots()) {
    if (auto* bar = root->GetComponentInChildren<PowerBar>()) return bar;
  }
  return nullptr;
}

std::optional<AimAdvice> SwipeShotAdvisor::Aim() const {
  const Shooter* shooter = Shooter::Active(_engine);
  if (shooter == nullptr || !shooter->IsBallWaiting()) return std::nullopt;
  AimAdvice::Swipe swipe;
  const PowerBar* bar = FindPowerBar(_engine);
  const float strongest = bar != nullptr ? static_cast<float>(bar->maxStrength) : 100.0f;
  // Halves round to the even number, then the result is limited: 62.5 becomes 62, 63.5 becomes 64,
  // and 104 becomes 100 on a bar that ends there.
  swipe.strength = {0, std::clamp(static_cast<float>(RoundHalfToEven(shooter->ExactStrength().y)),
                                  0.0f, strongest)};
  if (bar != nullptr && bar->gestureType == Abstracts::GestureType::Swipe) {
    const Helpers::StrengthSwipe plan = Helpers::StrengthSwipe::For(*bar, swipe.strength);
    swipe.from = plan.from;
    swipe.to = plan.to;
    swipe.seconds = plan.duration;
  } else {
    // Seconds default to 0.2, so they must be cleared to show that there is no swipe to make.
    swipe.seconds = 0;
  }
  return AimAdvice{swipe};
}

platform::GameObject* SwipeShotAdvisor::LastPlacedBall() const {
  const Shooter* shooter = Shooter::Active(_engine);
  return shooter != nullptr ? shooter->LastPlacedBall() : nullptr;
}

}  // namespace hoopcraft
