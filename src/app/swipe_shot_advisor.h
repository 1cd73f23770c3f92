#pragma once

#include "app/shot_advisor.h"
#include "platform/app/engine.h"

namespace hoopcraft {

class PowerBar;

// The swipe shooter's answers for the automation console and the bot: the ball the court in
// play placed last, and, while it waits, the strength that throws it exactly at the hoop's
// target point (the required strength in whole points, as the power bar reports it) with the
// swipe of the scripted pointer that makes the power bar report it. With no power bar on screen
// only the strength is given (the swipe's points and time are zero).
class SwipeShotAdvisor : public ShotAdvisor {
 public:
  explicit SwipeShotAdvisor(const platform::Engine& engine) : _engine(engine) {}

  std::optional<AimAdvice> Aim() const override;
  platform::GameObject* LastPlacedBall() const override;

  // The power bar the player swipes, or nullptr.
  static PowerBar* FindPowerBar(const platform::Engine& engine);

 private:
  const platform::Engine& _engine;
};

}  // namespace hoopcraft
