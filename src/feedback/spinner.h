#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/component.h"

namespace hoopcraft {

// Turns its object steadily about the world's axes, so many degrees a second (scaled time: it
// stops with the game), as a coin hanging over the court turns.
class Spinner : public platform::ComponentOf<Spinner> {
 public:
  glm::vec3 degreesPerSecond{0, 120, 0};

  void OnUpdate() override;
};

}  // namespace hoopcraft
