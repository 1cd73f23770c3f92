#pragma once

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// Stills the game's punches and shakes (the camera's shake, the hoop's wobble, every punch of
// the UI) while `isReducedMotion` is on, from activation on and at every change: they still
// run, so that whatever waits for them waits as long, but move nothing (the tween service's
// motion scale is 0). Particles are thinned by their own components.
//
// Service used: platform::TweenService (nothing to still without it).
class ReducedMotion : public platform::ComponentOf<ReducedMotion> {
 public:
  platform::Variable<bool>* isReducedMotion = nullptr;

  void OnActivate() override;

 private:
  void Apply(bool reduced);
};

}  // namespace hoopcraft
