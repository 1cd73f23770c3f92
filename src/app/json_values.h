#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace hoopcraft {

// The console's spelling of the engine's numbers and vectors. A float is written as the
// shortest decimal that reads back as the same float (0.1f is 0.1, not 0.10000000149011612),
// so that a script can compare what it reads with the numbers it wrote.
class JsonValues {
 public:
  JsonValues() = delete;

  static nlohmann::json Float(float value);
  static nlohmann::json Vec2(const glm::vec2& value);
  static nlohmann::json Vec3(const glm::vec3& value);
  static nlohmann::json Vec4(const glm::vec4& value);
};

}  // namespace hoopcraft
