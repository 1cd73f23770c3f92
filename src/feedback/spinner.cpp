/*
 * Turns its object a little each frame, in proportion to the frame's duration.
 */
#include "feedback/spinner.h"

#include "platform/app/engine.h"
#include "platform/scene/transform.h"

namespace hoopcraft {

void Spinner::OnUpdate() {
  platform::Transform& transform = GetTransform();
  const glm::vec3 step = degreesPerSecond * GetEngine().Time().DeltaTime();
  // Multiplying on the left applies the step about fixed axes, not the object's own turned ones.
  transform.SetRotation(platform::QuatFromEulerDegrees(step) * transform.Rotation());
}

}  // namespace hoopcraft
