/*
 * Finds the camera to draw with and converts points between screen, viewport and world space.
 * Screen conversions are built on the viewport ones, which work from the transform's axes, the
 * vertical field of view and the aspect ratio. `View` gathers the matrices and axes into one
 * snapshot for drawing; nothing is cached, so a later change to the transform or the fields needs
 * a new snapshot.
 */
#include "platform/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {
namespace {

// Depth first, parents before children. An inactive or destroyed object hides its whole subtree,
// while an object whose own camera is inactive still has its children searched.
Camera* FirstActiveCamera(const GameObject& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return nullptr;
  if (auto* camera = object.GetComponent<Camera>(); camera && camera->IsActive()) return camera;
  for (const auto& child : object.Children()) {
    if (Camera* found = FirstActiveCamera(*child)) return found;
  }
  return nullptr;
}

// The first active camera on an object tagged main, in tree order. A walk of its own rather than
// Engine::FindWithTag, which makes lists: cameras are looked up every frame.
Camera* FirstTaggedCamera(const GameObject& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return nullptr;
  if (object.CompareTag(Camera::kMainTag)) {
    if (auto* camera = object.GetComponent<Camera>(); camera && camera->IsActive()) return camera;
  }
  for (const auto& child : object.Children()) {
    if (Camera* found = FirstTaggedCamera(*child)) return found;
  }
  return nullptr;
}

}  // namespace

// The tagged search covers every root before the fallback starts, so a tagged camera under the
// last root wins over an untagged one under the first.
Camera* Camera::Main(const Engine& engine) {
  for (const auto& root : engine.Roots()) {
    if (Camera* found = FirstTaggedCamera(*root)) return found;
  }
  for (const auto& root : engine.Roots()) {
    if (Camera* found = FirstActiveCamera(*root)) return found;
  }
  return nullptr;
}

glm::ivec2 Camera::PixelSize() const {
  return Renderer::ScreenSizeOf(GetEngine());
}

float Camera::Aspect() const {
  const glm::ivec2 size = PixelSize();
  // A screen without height counts as square, which avoids a division by zero.
  return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  // At least one pixel each way, so an empty screen does not divide by zero. On a 1920×1080
  // screen, pixel (960, 270) becomes (0.5, 0.75): y is flipped.
  const glm::vec2 size = glm::max(glm::vec2(PixelSize()), glm::vec2(1));
  return {screen.x / size.x, 1 - screen.y / size.y, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  const glm::vec2 size(PixelSize());
  return {viewport.x * size.x, (1 - viewport.y) * size.y, viewport.z};
}

// Maps 0…1 to -1…1, then scales by half the view's extent at that depth. With 60 degrees, a 16:9
// screen and depth 10, viewport (1, 0.5) lies about 10.26 units to the right and none up.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const Transform& transform = GetTransform();
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float x = (2 * viewport.x - 1) * tanHalf * Aspect() * viewport.z;
  const float y = (2 * viewport.y - 1) * tanHalf * viewport.z;
  return transform.Position() + transform.Right() * x + transform.Up() * y +
         transform.Forward() * viewport.z;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Inverse of `ViewportToWorldPoint`. The returned z is the true depth, not the adjusted divisor,
// so callers can tell a point behind the camera by its negative z; its x and y come out mirrored
// through the centre.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const Transform& transform = GetTransform();
  const glm::vec3 offset = world - transform.Position();
  const float depth = glm::dot(offset, transform.Forward());
  // A point in the camera's own plane has no place on the screen; keep the sign of the side.
  const float safeDepth = std::abs(depth) < 1e-6f ? (depth < 0 ? -1e-6f : 1e-6f) : depth;
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float x = glm::dot(offset, transform.Right()) / (safeDepth * tanHalf * Aspect());
  const float y = glm::dot(offset, transform.Up()) / (safeDepth * tanHalf);
  return {(x + 1) * 0.5f, (y + 1) * 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  // Depth 1 is arbitrary: any positive depth gives the same direction, but zero would put the
  // point on the camera and leave nothing to normalise.
  const glm::vec3 viewport = ScreenToViewportPoint({screen, 1});
  const glm::vec3 through = ViewportToWorldPoint(viewport);
  const glm::vec3 direction = glm::normalize(through - GetTransform().Position());
  return {ViewportToWorldPoint({viewport.x, viewport.y, nearClip}), direction};
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& transform = GetTransform();
  const glm::vec3 position = transform.Position();
  const glm::vec3 right = transform.Right();
  const glm::vec3 up = transform.Up();
  const glm::vec3 forward = transform.Forward();
  // GL looks down its −z: the world's forward becomes −z, which also mirrors the left-handed
  // world into GL's right-handed eye space.
  glm::mat4 view(1);
  // GLM indexes column first, so this writes right, up and negated forward as the rows of the
  // rotation.
  for (int i = 0; i < 3; ++i) {
    view[i][0] = right[i];
    view[i][1] = up[i];
    view[i][2] = -forward[i];
  }
  // Moves the camera to the origin along those same rows; the third term is positive because its
  // row is negated.
  view[3] = glm::vec4(-glm::dot(right, position), -glm::dot(up, position),
                      glm::dot(forward, position), 1);
  return view;
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

CameraView Camera::View() const {
  const Transform& transform = GetTransform();
  CameraView view;
  view.view = ViewMatrix();
  view.projection = ProjectionMatrix();
  view.viewProjection = view.projection * view.view;
  view.position = transform.Position();
  view.forward = transform.Forward();
  view.right = transform.Right();
  view.up = transform.Up();
  view.nearClip = nearClip;
  view.screenSize = PixelSize();
  // At 1080 pixels high and 60 degrees this is about 935, so one unit at depth 10 covers about 94
  // pixels.
  view.pixelsPerUnitAtUnitDepth =
      static_cast<float>(view.screenSize.y) / (2 * std::tan(glm::radians(fieldOfView) * 0.5f));
  return view;
}

}  // namespace hoopcraft::platform
