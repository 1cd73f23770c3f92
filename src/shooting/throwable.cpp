/*
 * Looks for the components in a fixed order and reports the first one missing, so an object
 * lacking both is told only of the rigid body.
 */
#include "shooting/throwable.h"

#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::Helpers {

std::string Throwable::Problem(const platform::GameObject& object) {
  if (object.GetComponent<platform::RigidBody>() == nullptr) return "has no rigid body";
  if (object.GetComponent<platform::SphereCollider>() == nullptr) return "has no sphere collider";
  return "";
}

}  // namespace hoopcraft::Helpers
