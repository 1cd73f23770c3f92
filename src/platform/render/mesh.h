#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace hoopcraft::platform {

struct MeshVertex {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};
};

// Triangle geometry in an object's local space, shared by the renderers that draw it.
// Front faces: for each triangle (a, b, c), cross(b − a, c − a) points out of the surface.
class Mesh {
 public:
  Mesh() = default;
  Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

  const std::vector<MeshVertex>& Vertices() const { return _vertices; }
  const std::vector<uint32_t>& Indices() const { return _indices; }
  size_t TriangleCount() const { return _indices.size() / 3; }
  const glm::vec3& BoundsMin() const { return _boundsMin; }
  const glm::vec3& BoundsMax() const { return _boundsMax; }

  // Replaces the geometry (a cloth net moves every frame); the renderer uploads it again.
  void SetGeometry(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
  uint64_t Version() const { return _version; }

 private:
  void ComputeBounds();

  std::vector<MeshVertex> _vertices;
  std::vector<uint32_t> _indices;
  glm::vec3 _boundsMin{0};
  glm::vec3 _boundsMax{0};
  uint64_t _version = 1;
};

}  // namespace hoopcraft::platform
