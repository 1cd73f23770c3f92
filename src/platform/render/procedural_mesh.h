#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <utility>
#include <vector>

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

  // The part of a sphere between two longitudes (radians about +y, from +x towards +z) and two
  // polar angles (radians from +y): a ball's panel, stripe or cap.
  static std::shared_ptr<Mesh> SpherePatch(float radius, float fromLongitude, float toLongitude,
                                           float fromPolar, float toPolar, int segments = 12,
                                           int rings = 16);
  // A round tube through the points of `path` (at least two), open at its ends unless `closed`
  // joins the last point back to the first: a seam, a fuse.
  static std::shared_ptr<Mesh> Tube(const std::vector<glm::vec3>& path, float radius, int sides = 8,
                                    bool closed = false);
  // One mesh of several, each moved by its matrix first (none may mirror): shapes that share a
  // colour.
  static std::shared_ptr<Mesh> Combine(
      const std::vector<std::pair<std::shared_ptr<const Mesh>, glm::mat4>>& parts);
};

}  // namespace hoopcraft::platform
