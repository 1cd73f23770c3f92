/*
 * Copies the setting into the tween service's motion scale, once on activation and then through an
 * observer that lasts until deactivation.
 */
#include "feedback/reduced_motion.h"

#include "platform/app/engine.h"
#include "platform/tween/tween_service.h"

namespace hoopcraft {

void ReducedMotion::OnActivate() {
  Apply(isReducedMotion->Value());
  UntilDeactivated(isReducedMotion->Observe([this](bool reduced) { Apply(reduced); }));
}

void ReducedMotion::Apply(bool reduced) {
  if (auto* tweens = GetEngine().Service<platform::TweenService>()) {
    tweens->motionScale = reduced ? 0.0f : 1.0f;
  }
}

}  // namespace hoopcraft
