#pragma once

#include "app/shot_advisor.h"
#include "platform/app/engine.h"

namespace hoopcraft {

// The tap shooter's answers for the automation console and the bot: the object the court in
// play placed last and, while a tap would throw it, the power that throws it straight at the
// hoop's target point (50) with the frames until the sweep reaches it, counted in the
// headless game's 1/60 s frames.
class TapShotAdvisor : public ShotAdvisor {
 public:
  static constexpr float kStraightPower = 50;

  explicit TapShotAdvisor(const platform::Engine& engine) : _engine(engine) {}

  std::optional<AimAdvice> Aim() const override;
  std::string WhyNoAim() const override;
  platform::GameObject* LastPlacedBall() const override;

 private:
  const platform::Engine& _engine;
};

}  // namespace hoopcraft
