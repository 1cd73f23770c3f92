#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace hoopcraft::platform {
class Camera;
class LineRenderer;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// Draws the path of the player's finger as a thin line in the scene: each frame the primary
// pointer is held, the line (the LineRenderer on this object) gains the world point 10 units in
// front of the main camera under the pointer, and its width is set to 0.1. Points are never
// taken off for a release, so the next press carries the line on from where the last one left
// it; only the newest `maxPoints` are kept, so a long session's line costs no more memory and
// no more drawing than a short one's.
class TouchLineDrawer : public platform::ComponentOf<TouchLineDrawer> {
 public:
  static constexpr float kDepth = 10;
  static constexpr float kWidth = 0.1f;

  // At least 2; the content's "effects.fingerLinePoints".
  int32_t maxPoints = 120;

  // A missing line renderer on the object is a set-up error (std::logic_error).
  void OnActivate() override;
  void OnUpdate() override;

 private:
  platform::Camera* _mainCamera = nullptr;
  platform::LineRenderer* _lineRenderer = nullptr;
};

}  // namespace hoopcraft
