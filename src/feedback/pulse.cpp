#include "feedback/pulse.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/app/engine.h"
#include "platform/scene/transform.h"

namespace hoopcraft {

void Pulse::OnLoad() {
  _restScale = GetTransform().LocalScale();
}

void Pulse::OnUpdate() {
  const auto time = static_cast<float>(GetEngine().Time().Time());
  const float beat = std::sin(glm::two_pi<float>() * beatsPerSecond * time);
  // A second, faster wave that does not keep step with the first makes it flicker.
  const float flicker = 0.4f * std::sin(glm::two_pi<float>() * beatsPerSecond * 2.7f * time);
  GetTransform().SetLocalScale(_restScale * (1 + amount * (beat + flicker) / 1.4f));
}

}  // namespace hoopcraft
