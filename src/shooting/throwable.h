#pragma once

#include <string>

namespace hoopcraft::platform {
class GameObject;
}

namespace hoopcraft::Helpers {

// What a template needs for a shooter to throw copies of it: a rigid body to launch, and a
// sphere collider, which the hoop's triggers, the ground and the nets meet.
class Throwable {
 public:
  Throwable() = delete;

  // Empty when `object` can be thrown; else what it lacks ("has no rigid body").
  static std::string Problem(const platform::GameObject& object);
};

}  // namespace hoopcraft::Helpers
