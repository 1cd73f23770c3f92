#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/component.h"

namespace hoopcraft {

// Makes its object swell and shrink about its own size, `beatsPerSecond` times a second, by up
// to `amount` of it, with a flicker on top: a fuse's spark, a glowing light.
class Pulse : public platform::ComponentOf<Pulse> {
 public:
  float beatsPerSecond = 6;
  float amount = 0.35f;

  void OnLoad() override;
  void OnUpdate() override;

 private:
  glm::vec3 _restScale{1};
};

}  // namespace hoopcraft
