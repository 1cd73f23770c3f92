/*
 * Answers the automation console and the bot by asking the active ShooterV3 on each call and
 * keeping no state between calls. Aim gives a tap only when every step succeeds; WhyNoAim repeats
 * the first checks to put the failure into words.
 */
#include "app/tap_shot_advisor.h"

#include "platform/app/runner.h"
#include "shooting/shooter_v3.h"

namespace hoopcraft {

std::optional<AimAdvice> TapShotAdvisor::Aim() const {
  const ShooterV3* shooter = ShooterV3::Active(_engine);
  if (shooter == nullptr || !shooter->TakesTaps()) return std::nullopt;
  // The sweep is followed from the power's present value, so the frame count holds only until the
  // next frame runs.
  const std::optional<Helpers::PowerSweep::Arrival> arrival =
      shooter->Sweep().Reach(shooter->power->Value(), kStraightPower, shooter->SweepSensitivity(),
                             platform::Runner::kFrameSeconds);
  if (!arrival) return std::nullopt;
  return AimAdvice{AimAdvice::Tap{kStraightPower, arrival->frames, arrival->exactFrames}};
}

std::string TapShotAdvisor::WhyNoAim() const {
  const ShooterV3* shooter = ShooterV3::Active(_engine);
  if (shooter == nullptr) return "no ball is waiting";
  const std::string why = shooter->WhyNoTap();
  // With no reason against a tap, what remains is a sweep that gave no arrival.
  return why.empty() ? "the power does not sweep" : why;
}

platform::GameObject* TapShotAdvisor::LastPlacedBall() const {
  const ShooterV3* shooter = ShooterV3::Active(_engine);
  return shooter != nullptr ? shooter->LastPlacedObject() : nullptr;
}

}  // namespace hoopcraft
