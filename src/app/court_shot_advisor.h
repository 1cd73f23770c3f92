#pragma once

#include <memory>

#include "app/shot_advisor.h"
#include "platform/app/engine.h"

namespace hoopcraft {

// The advisor of whichever shooter the court in play has: the tap shooter's in the tap mode,
// the swipe shooter's otherwise.
class CourtShotAdvisor : public ShotAdvisor {
 public:
  explicit CourtShotAdvisor(const platform::Engine& engine);
  ~CourtShotAdvisor() override;

  std::optional<AimAdvice> Aim() const override { return Current().Aim(); }
  std::string WhyNoAim() const override { return Current().WhyNoAim(); }
  platform::GameObject* LastPlacedBall() const override { return Current().LastPlacedBall(); }

 private:
  const ShotAdvisor& Current() const;

  const platform::Engine& _engine;
  std::unique_ptr<ShotAdvisor> _swipe;
  std::unique_ptr<ShotAdvisor> _tap;
};

}  // namespace hoopcraft
