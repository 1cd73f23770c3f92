#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace hoopcraft::platform {

// The scene's sun: it shines along its object's +z. The first active one lights the scene;
// without one the scene renderer's default lighting applies.
class DirectionalLight : public ComponentOf<DirectionalLight> {
 public:
  glm::vec3 color{1.0f, 0.97f, 0.92f};
  float intensity = 0.85f;
};

}  // namespace hoopcraft::platform
