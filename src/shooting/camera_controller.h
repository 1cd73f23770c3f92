#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"

namespace hoopcraft {

// Shakes the camera on every basket and on every bomb explosion: its own position, for
// `shakeDuration` seconds, up to `shake` on each axis, ten swings in directions that turn up to
// 90 degrees from the last, fading out. Shakes that overlap add up, and each ends at rest.
class CameraController : public platform::ComponentOf<CameraController> {
 public:
  static constexpr int kVibrato = 10;
  static constexpr float kRandomness = 90;

  platform::EventChannel<platform::GameObject*>* onScoredTheShot = nullptr;
  platform::EventChannel<platform::GameObject*>* onBombExploded = nullptr;
  glm::vec3 shake{0.3f, 0.3f, 0.3f};
  float shakeDuration = 1;

  void OnActivate() override;

  void HandleOnScoredTheShot(platform::GameObject* ball);
  void HandleOnBombExploded(platform::GameObject* bomb);

 private:
  void Shake();
};

}  // namespace hoopcraft
