#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace hoopcraft::platform {

// Colours are glm::vec4 (red, green, blue, alpha), each 0…1, alpha not premultiplied.
inline glm::vec4 ColorFromHex(uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
          alpha};
}

inline glm::vec4 WithAlpha(glm::vec4 color, float alpha) {
  color.a = alpha;
  return color;
}

namespace Colors {
inline const glm::vec4 White{1, 1, 1, 1};
inline const glm::vec4 Black{0, 0, 0, 1};
inline const glm::vec4 Clear{0, 0, 0, 0};
}  // namespace Colors

}  // namespace hoopcraft::platform
