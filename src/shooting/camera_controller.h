#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// Shakes the camera on every basket and on every bomb explosion: its own position, for
// `shakeDuration` seconds, up to `shake` on each axis, ten swings in directions that turn up to
// 90 degrees from the last, fading out. Shakes that overlap add up, and each ends at rest.
// While `isReducedMotion` (optional) is on it keeps still: its shakes have no strength, but still
// run and still draw their directions, so that the game's random draws after them, and its
// timings, are the same either way.
class CameraController : public platform::ComponentOf<CameraController> {
 public:
  static constexpr int kVibrato = 10;
  static constexpr float kRandomness = 90;

  platform::EventChannel<platform::GameObject*>* onScoredTheShot = nullptr;
  platform::EventChannel<platform::GameObject*>* onBombExploded = nullptr;
  platform::Variable<bool>* isReducedMotion = nullptr;
  glm::vec3 shake{0.3f, 0.3f, 0.3f};
  float shakeDuration = 1;

  void OnActivate() override;

  void HandleOnScoredTheShot(platform::GameObject* ball);
  void HandleOnBombExploded(platform::GameObject* bomb);

 private:
  void Shake();
};

}  // namespace hoopcraft
