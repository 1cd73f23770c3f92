#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// Scene wiring of the swipe mode: while its court is in play, the court's own ball is the
// object the shooter throws. It writes `shootingObject` when the court becomes active, before
// the court's shooter builds its pool at the next "GameStarted".
class CourtBall : public platform::ComponentOf<CourtBall> {
 public:
  platform::Variable<platform::ObjectRef>* shootingObject = nullptr;
  // The court's ball template (kept switched off).
  platform::ObjectRef ball;

  void OnActivate() override { shootingObject->SetValue(ball); }
};

}  // namespace hoopcraft
