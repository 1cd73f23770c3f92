/*
 * Places its object anew from the main camera's position and heading on each call, and leaves it
 * where it is when there is no main camera.
 */
#include "feedback/camera_follower.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {

void CameraFollower::Follow() {
  const platform::Camera* camera = platform::Camera::Main(GetEngine());
  if (camera == nullptr) return;
  const platform::Transform& view = camera->GetTransform();
  glm::vec3 flat = view.Forward();
  flat.y = 0;
  // Scaling back to length 1 keeps `ahead` a true ground distance however far the camera tilts.
  const float length = glm::length(flat);
  // Looking straight down, any way along the ground will do.
  flat = length > 1e-4f ? flat / length : glm::vec3(0, 0, 1);
  const glm::vec3 cameraPosition = view.Position();
  platform::Transform& own = GetTransform();
  own.SetPosition({cameraPosition.x + flat.x * ahead, height, cameraPosition.z + flat.z * ahead});
  own.SetRotation(glm::quatLookAtLH(flat, glm::vec3(0, 1, 0)));
}

}  // namespace hoopcraft
