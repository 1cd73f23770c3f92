/*
 * Builds a camera-facing strip in two passes: the first finds a sideways direction at each point,
 * the second joins neighbouring points with quads. Both quads that meet at a point use the same
 * direction and width there, so the strip has no gaps at its bends.
 */
#include "platform/render/ribbon.h"

namespace hoopcraft::platform {
namespace {

// The cross product is at right angles to both the strip and the line of sight. As the tangent has
// length one, its length is the camera's distance from the line along the tangent.
glm::vec3 SideAt(const CameraView& camera, glm::vec3 point, glm::vec3 tangent, glm::vec3 previous) {
  const glm::vec3 toCamera = camera.position - point;
  glm::vec3 side = glm::cross(tangent, toCamera);
  const float length = glm::length(side);
  // Seen end-on the side is undefined: keep the last one.
  return length > 1e-6f ? side / length : previous;
}

}  // namespace

void Ribbon::Add(QuadLayer& layer, const CameraView& camera, const std::vector<glm::vec3>& points,
                 const std::function<float(float)>& width,
                 const std::function<glm::vec4(float)>& color) {
  const size_t count = points.size();
  if (count < 2) return;
  std::vector<glm::vec3> sides(count);
  glm::vec3 side = camera.right;
  glm::vec3 lastTangent = camera.up;
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3 before = points[i > 0 ? i - 1 : i];
    const glm::vec3 after = points[i + 1 < count ? i + 1 : i];
    glm::vec3 tangent = after - before;
    const float length = glm::length(tangent);
    // Where the neighbours coincide, as with repeated points, the last good direction carries on
    // instead of a division by zero.
    tangent = length > 1e-6f ? tangent / length : lastTangent;
    lastTangent = tangent;
    side = SideAt(camera, points[i], tangent, side);
    sides[i] = side;
  }
  const float last = static_cast<float>(count - 1);
  QuadLayer::Shape shape;
  for (size_t i = 0; i + 1 < count; ++i) {
    // t counts points, not distance: of five points the third has t = 0.5 wherever it lies.
    const float t0 = static_cast<float>(i) / last;
    const float t1 = static_cast<float>(i + 1) / last;
    const glm::vec3 half0 = sides[i] * width(t0) * 0.5f;
    const glm::vec3 half1 = sides[i + 1] * width(t1) * 0.5f;
    const glm::vec4 c0 = color(t0);
    const glm::vec4 c1 = color(t1);
    std::array<QuadLayer::Corner, 4> corners;
    corners[0] = {points[i] - half0, {0, 0}, {0, 0}, c0};
    corners[1] = {points[i + 1] - half1, {1, 0}, {0, 0}, c1};
    corners[2] = {points[i + 1] + half1, {1, 1}, {0, 0}, c1};
    corners[3] = {points[i] + half0, {0, 1}, {0, 0}, c0};
    layer.AddQuad(corners, shape);
  }
}

}  // namespace hoopcraft::platform
