#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/render/mesh.h"

namespace hoopcraft::platform {

// The game's shapes, made by code and centred on the origin. Round shapes stand along +y.
class ProceduralMesh {
 public:
  static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                        int segments = 32);
  // A ring lying flat in the x–z plane, like a hoop's rim.
  static std::shared_ptr<Mesh> Torus(float ringRadius = 0.5f, float tubeRadius = 0.1f,
                                     int ringSegments = 48, int tubeSegments = 16);
  // `height` is the whole length, end caps included; it is at least 2 × radius.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 32,
                                       int rings = 16);
  // Faces +y; `size` spans x and z.
  static std::shared_ptr<Mesh> Plane(glm::vec2 size = glm::vec2(1));
};

}  // namespace hoopcraft::platform
