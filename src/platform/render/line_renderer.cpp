/*
 * Moves a line's points into world space where needed and hands them to Ribbon, with width and
 * colour as functions of t.
 */
#include "platform/render/line_renderer.h"

#include "platform/render/ribbon.h"
#include "platform/scene/transform.h"

namespace hoopcraft::platform {

void LineRenderer::Draw(DrawContext& context) const {
  if (points.size() < 2) return;
  // Works on a copy, so that local points stay local for the next draw.
  std::vector<glm::vec3> world = points;
  if (!useWorldSpace) {
    const glm::mat4 toWorld = GetTransform().LocalToWorld();
    for (glm::vec3& point : world) point = glm::vec3(toWorld * glm::vec4(point, 1));
  }
  Ribbon::Add(
      drawOnTop ? context.frame.worldOnTop : context.frame.world, context.camera, world,
      [this](float t) { return glm::mix(startWidth, endWidth, t); },
      [this](float t) { return glm::mix(startColor, endColor, t); });
}

}  // namespace hoopcraft::platform
