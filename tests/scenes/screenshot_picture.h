#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace hoopcraft::testing {

// A screenshot read back from its PNG, for the rendering tests to look at.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  // The pixel at a screen point (clamped to the picture).
  glm::ivec3 At(glm::vec2 point) const {
    const int x = std::clamp(static_cast<int>(point.x), 0, width - 1);
    const int y = std::clamp(static_cast<int>(point.y), 0, height - 1);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// An empty picture when the file cannot be read.
Picture ReadPng(const std::string& path);

}  // namespace hoopcraft::testing
