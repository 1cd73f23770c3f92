#pragma once

#include <glm/glm.hpp>

namespace hoopcraft::platform {

// The primary pointer (left mouse button or first finger) in one frame, as the UI reads it.
// `position` is in screen pixels with the origin at the lower left and y up: the screen
// coordinates the camera uses. `held` is true in every frame the button is down, including
// the one in which it went down, and false in the frame it is released.
struct PointerSample {
  bool wentDown = false;
  bool held = false;
  bool released = false;
  glm::vec2 position{0};
};

}  // namespace hoopcraft::platform
