/*
 * Records where an object has been and draws the path as a ribbon. OnUpdate drops expired points,
 * then adds the current position if it is far enough from the last one. Draw builds a newest-first
 * list of positions with their ages as fractions of the lifetime, and blends width and colour by
 * age.
 */
#include "platform/render/trail_renderer.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/render/ribbon.h"
#include "platform/scene/transform.h"

namespace hoopcraft::platform {

void TrailRenderer::Forget(double now) {
  // Points are stored in order of time, so those before the first one still young enough have
  // expired.
  const auto kept = std::find_if(_points.begin(), _points.end(), [this, now](const Point& point) {
    return now - point.time <= time;
  });
  _points.erase(_points.begin(), kept);
}

void TrailRenderer::OnUpdate() {
  const double now = GetEngine().Time().Time();
  // Done before the emitting check, so a streak still runs out after emitting stops.
  Forget(now);
  if (!emitting) return;
  const glm::vec3 position = GetTransform().Position();
  if (_points.empty() || glm::distance(_points.back().position, position) >= minVertexDistance) {
    _points.push_back({position, now});
  }
}

void TrailRenderer::Draw(DrawContext& context) const {
  if (_points.empty() || time <= 0) return;
  // Newest first: the object's own position heads the streak.
  std::vector<glm::vec3>& points = _drawPoints;
  std::vector<float>& ages = _drawAges;
  points.assign(1, GetTransform().Position());
  ages.assign(1, 0.0f);
  for (auto it = _points.rbegin(); it != _points.rend(); ++it) {
    const auto age = static_cast<float>(context.time - it->time);
    if (age > time) break;
    points.push_back(it->position);
    ages.push_back(age / time);
  }
  if (points.size() < 2) return;
  const float last = static_cast<float>(points.size() - 1);
  auto ageAt = [&ages, last](float t) {
    // With five points, t = 0.375 gives index 1.5, halfway between ages 1 and 2. At t = 1 the
    // upper index is held at the last entry.
    const float index = t * last;
    const auto below = static_cast<size_t>(index);
    const size_t above = std::min(below + 1, ages.size() - 1);
    return glm::mix(ages[below], ages[above], index - static_cast<float>(below));
  };
  Ribbon::Add(
      context.frame.world, context.camera, points,
      [this, &ageAt](float t) { return glm::mix(startWidth, endWidth, ageAt(t)); },
      [this, &ageAt](float t) { return glm::mix(startColor, endColor, ageAt(t)); });
}

}  // namespace hoopcraft::platform
