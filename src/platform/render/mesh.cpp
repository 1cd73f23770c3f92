/*
 * Holds triangle geometry with its bounding box and a version number. Both the filled constructor
 * and later replacements go through SetGeometry, which checks first and stores afterwards.
 */
#include "platform/render/mesh.h"

#include <stdexcept>

namespace hoopcraft::platform {

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices) {
  SetGeometry(std::move(vertices), std::move(indices));
}

void Mesh::SetGeometry(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices) {
  // Both checks run before the moves, so a throw leaves the old geometry, bounds and version in
  // place.
  if (indices.size() % 3 != 0)
    throw std::invalid_argument("mesh: index count is not a multiple of 3");
  for (uint32_t index : indices) {
    if (index >= vertices.size()) throw std::invalid_argument("mesh: index beyond the vertices");
  }
  _vertices = std::move(vertices);
  _indices = std::move(indices);
  ComputeBounds();
  ++_version;
}

void Mesh::ComputeBounds() {
  if (_vertices.empty()) {
    _boundsMin = _boundsMax = glm::vec3(0);
    return;
  }
  // Starts from a real vertex: starting from zero would stretch the box to the origin.
  _boundsMin = _boundsMax = _vertices.front().position;
  for (const MeshVertex& vertex : _vertices) {
    _boundsMin = glm::min(_boundsMin, vertex.position);
    _boundsMax = glm::max(_boundsMax, vertex.position);
  }
}

}  // namespace hoopcraft::platform
