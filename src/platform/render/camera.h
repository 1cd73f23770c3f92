#pragma once

#include <glm/glm.hpp>

#include "platform/app/engine.h"
#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace hoopcraft::platform {

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
};

// What the drawables need of the camera for one frame.
struct CameraView {
  glm::mat4 view{1};
  glm::mat4 projection{1};
  glm::mat4 viewProjection{1};
  glm::vec3 position{0};
  glm::vec3 forward{0, 0, 1};
  glm::vec3 right{1, 0, 0};
  glm::vec3 up{0, 1, 0};
  float nearClip = 0.1f;
  // Screen pixels per world unit at a depth of one unit; divide by the depth for others.
  float pixelsPerUnitAtUnitDepth = 1;
  glm::ivec2 screenSize{0};
  float Depth(const glm::vec3& point) const { return glm::dot(point - position, forward); }
};

// A perspective camera looking along its object's +z (the world is left-handed: +x right, +y
// up, +z forward), covering the whole screen.
//
// Coordinates: screen points are pixels with the origin at the upper left and y down, as the
// pointer reports them; viewport points run 0…1 across the view with the origin at the lower
// left and y up. In both, z is the depth: the distance in front of the camera along its
// forward axis, in world units. The camera's scale is ignored.
class Camera : public ComponentOf<Camera> {
 public:
  static constexpr const char* kMainTag = "MainCamera";

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 500;
  glm::vec4 backgroundColor = ColorFromHex(0x9fc8e6);

  // The first active camera on an object tagged "MainCamera", else the first active camera in
  // the scene; nullptr when there is none.
  static Camera* Main(const Engine& engine);

  glm::ivec2 PixelSize() const;
  float Aspect() const;

  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(const glm::vec2& screen) const;

  // GL matrices: the view turns the left-handed world into GL's right-handed eye space.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  CameraView View() const;
};

}  // namespace hoopcraft::platform
