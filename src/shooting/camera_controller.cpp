/*
 * Answers a scored shot and a bomb explosion with the same position shake of its own object. Both
 * subscriptions last while the component is active, the object sent with the event is ignored, and
 * without a tween service nothing moves.
 */
#include "shooting/camera_controller.h"

#include "platform/app/engine.h"
#include "platform/tween/tween_service.h"

namespace hoopcraft {

void CameraController::OnActivate() {
  UntilDeactivated(onScoredTheShot->Observe(
      [this](platform::GameObject* ball) { HandleOnScoredTheShot(ball); }));
  UntilDeactivated(
      onBombExploded->Observe([this](platform::GameObject* bomb) { HandleOnBombExploded(bomb); }));
}

void CameraController::HandleOnScoredTheShot(platform::GameObject* /*ball*/) {
  Shake();
}

void CameraController::HandleOnBombExploded(platform::GameObject* /*bomb*/) {
  Shake();
}

void CameraController::Shake() {
  if (auto* tweens = GetEngine().Service<platform::TweenService>()) {
    tweens->ShakePosition(Owner(), shake, shakeDuration, kVibrato, kRandomness, true);
  }
}

}  // namespace hoopcraft
