#include "app/json_values.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/text/shortest_decimal.h"

namespace hoopcraft {

nlohmann::json JsonValues::Float(float value) {
  // JSON has no infinities or NaN; null says the value is not a number.
  if (!std::isfinite(value)) return nullptr;
  // -0 is an artefact of the maths (an angle of -0 degrees), not something to show.
  if (value == 0) return 0.0;
  return platform::ShortestDecimal(value);
}

nlohmann::json JsonValues::Vec2(const glm::vec2& value) {
  return nlohmann::json::array({Float(value.x), Float(value.y)});
}

nlohmann::json JsonValues::Vec3(const glm::vec3& value) {
  return nlohmann::json::array({Float(value.x), Float(value.y), Float(value.z)});
}

nlohmann::json JsonValues::Vec4(const glm::vec4& value) {
  return nlohmann::json::array({Float(value.x), Float(value.y), Float(value.z), Float(value.w)});
}

}  // namespace hoopcraft
