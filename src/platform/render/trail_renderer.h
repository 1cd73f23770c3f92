#pragma once

#include <vector>

#include "platform/render/drawable.h"

namespace hoopcraft::platform {

// A streak behind a moving object: it keeps where the object was over the last `time` seconds
// of game time (a point each frame it has moved `minVertexDistance`) and draws them from the
// object back, width and colour blending from start (at the object) to end (the oldest point).
// The default end colour is see-through, so the streak fades out.
class TrailRenderer : public ComponentOf<TrailRenderer, Drawable> {
 public:
  float time = 0.4f;
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  glm::vec4 startColor{1, 1, 1, 0.8f};
  glm::vec4 endColor{1, 1, 1, 0};
  float minVertexDistance = 0.05f;
  bool emitting = true;

  // Forgets every point, so that an object moved to a new place draws no streak from the old.
  void Clear() { _points.clear(); }
  size_t PointCount() const { return _points.size(); }

  void OnActivate() override { Clear(); }
  void OnUpdate() override;
  void Draw(DrawContext& context) const override;

 private:
  struct Point {
    glm::vec3 position;
    double time;
  };
  void Forget(double now);

  // Oldest first. A few dozen points at most, so forgetting shifts them down, in storage that
  // is kept from frame to frame (a deque would allocate as it moves along).
  std::vector<Point> _points;
  // What Draw hands the ribbon, kept for the same reason.
  mutable std::vector<glm::vec3> _drawPoints;
  mutable std::vector<float> _drawAges;
};

}  // namespace hoopcraft::platform
