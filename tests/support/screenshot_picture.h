#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

namespace hoopcraft::testing {

// A screenshot read back from its PNG, for the rendering tests to look at.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  // The pixel at (x, y), which must lie inside the picture.
  glm::ivec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // The pixel at a screen point (clamped to the picture).
  glm::ivec3 At(glm::vec2 point) const {
    return At(std::clamp(static_cast<int>(point.x), 0, width - 1),
              std::clamp(static_cast<int>(point.y), 0, height - 1));
  }
  // Every pixel whose colour passes the test.
  template <class Test>
  std::vector<glm::ivec2> Where(Test test) const {
    std::vector<glm::ivec2> found;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (test(At(x, y))) found.emplace_back(x, y);
      }
    }
    return found;
  }
  size_t DistinctColours() const {
    std::set<int> colours;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
      colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
    return colours.size();
  }
};

// An empty picture when the file cannot be read.
Picture ReadPng(const std::string& path);

// Reads the screenshot just written to `path`. With HOOPCRAFT_KEEP_SCREENSHOTS set it is moved
// there under `name` for a person to look at; otherwise it is removed once read.
Picture ReadScreenshot(const std::string& path, const std::string& name);

}  // namespace hoopcraft::testing
