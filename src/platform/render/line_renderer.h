#pragma once

#include <vector>

#include "platform/render/drawable.h"

namespace hoopcraft::platform {

// A line through points, drawn as a strip facing the camera; width and colour blend from the
// first point to the last. Points are world positions, or local to the object without
// `useWorldSpace`.
class LineRenderer : public ComponentOf<LineRenderer, Drawable> {
 public:
  std::vector<glm::vec3> points;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  glm::vec4 startColor{1};
  glm::vec4 endColor{1};
  bool useWorldSpace = true;
  // Drawn over the whole scene instead of hidden by what stands in front of it.
  bool drawOnTop = false;

  void AddPoint(const glm::vec3& point) { points.push_back(point); }
  void SetWidth(float width) { startWidth = endWidth = width; }
  void SetColor(glm::vec4 color) { startColor = endColor = color; }

  void Draw(DrawContext& context) const override;
};

}  // namespace hoopcraft::platform
