/*
 * Forwards each question about a shot to one of two advisors built up front, and looks up the
 * active ShooterV3 every time, so the answer follows a change of shooter.
 */
#include "app/court_shot_advisor.h"

#include "app/swipe_shot_advisor.h"
#include "app/tap_shot_advisor.h"
#include "shooting/shooter_v3.h"

namespace hoopcraft {

CourtShotAdvisor::CourtShotAdvisor(const platform::Engine& engine)
    : _engine(engine),
      _swipe(std::make_unique<SwipeShotAdvisor>(engine)),
      _tap(std::make_unique<TapShotAdvisor>(engine)) {}

CourtShotAdvisor::~CourtShotAdvisor() = default;

const ShotAdvisor& CourtShotAdvisor::Current() const {
  return ShooterV3::Active(_engine) != nullptr ? *_tap : *_swipe;
}

}  // namespace hoopcraft
