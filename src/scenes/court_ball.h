#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// Scene wiring of the swipe mode: it chooses what the court's shooter throws, writing
// `shootingObject` when the court becomes active, before the shooter builds its pool at the
// next "GameStarted". A player who has unlocked a throwable (the saved
// "CurrentRewardObjectIndex", above 0) throws it on every court; otherwise each court throws
// its own ball, the basketball of entry 0 in the court's look. The level-complete panel writes
// `shootingObject` itself when a reward is taken.
//
// Services used: platform::PersistentStore (optional: without it the court's ball is thrown).
class CourtBall : public platform::ComponentOf<CourtBall> {
 public:
  platform::Variable<platform::ObjectRef>* shootingObject = nullptr;
  // The court's ball template (kept switched off).
  platform::ObjectRef ball;
  // The throwables in unlock order (optional: without them the court's ball is thrown).
  platform::ValueList<platform::ObjectRef>* rewardObjects = nullptr;
  // Told the unlocked index in use, as the panel would load it.
  platform::Variable<int32_t>* currentRewardObjectIndex = nullptr;

  void OnActivate() override;

 private:
  int32_t UnlockedIndex() const;
};

}  // namespace hoopcraft
